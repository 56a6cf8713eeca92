#!/usr/bin/env bash
# Starts the real game in a window under Xvfb, takes a screenshot of the screen and checks that
# the main menu was drawn: many colours, the bright title near the top, not a blank frame.
# Exit 77 (skipped) when Xvfb or ImageMagick is missing.
set -uo pipefail
game="$1"
out="$2"
for tool in xvfb-run import convert; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
mkdir -p "$out"
rm -rf "$out/data" "$out/shot.png"
export XDG_DATA_HOME="$out/data"   # the game's settings go here, not into the user's home
export SDL_AUDIODRIVER=dummy
# The question of the first start would dim the menu; this run has answered it before.
mkdir -p "$XDG_DATA_HOME/Corvell/Tessaly"
printf '[settings]\nperformance_question = 0\n' > "$XDG_DATA_HOME/Corvell/Tessaly/configs.ini"

cat > "$out/inner.sh" <<INNER
#!/usr/bin/env bash
"$game" > "$out/game.log" 2>&1 &
pid=\$!
# Wait (generously: 30 s) for the game to log that its first frame is on screen, then take the
# screenshot.
shown=0
for i in \$(seq 1 600); do
  if ! kill -0 \$pid 2>/dev/null; then echo "the game exited early"; cat "$out/game.log"; exit 1; fi
  if grep -q "first frame presented" "$out/game.log"; then shown=1; break; fi
  sleep 0.05
done
if [ \$shown -eq 0 ]; then echo "no first frame within 30 s"; cat "$out/game.log"; kill \$pid; exit 1; fi
for i in \$(seq 1 40); do
  sleep 0.1
  import -window root "$out/shot.png" 2>/dev/null && break
done
kill \$pid 2>/dev/null
wait \$pid 2>/dev/null
exit 0
INNER
chmod +x "$out/inner.sh"
xvfb-run -a -s "-screen 0 1600x900x24" "$out/inner.sh" || exit 1
[ -s "$out/shot.png" ] || { echo "no screenshot"; cat "$out/game.log"; exit 1; }

colours=$(convert "$out/shot.png" -format %k info:)
# The title "Tessaly" is white text in the upper third of the menu.
title=$(convert "$out/shot.png" -crop 1600x300+0+0 -colorspace gray -format "%[fx:maxima]" info:)
echo "colours=$colours title_max=$title"
if [ "$colours" -lt 200 ]; then echo "the frame looks blank ($colours colours)"; exit 1; fi
if awk "BEGIN{exit !($title < 0.9)}"; then echo "no bright title near the top"; exit 1; fi
echo "main menu drawn"
