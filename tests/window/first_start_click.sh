#!/usr/bin/env bash
# A first start of the real game in a window under Xvfb, answered the way a person answers it: the
# mouse moves onto the question's Yes button and clicks it with a real press, held a little, and
# a real release. The answer must reach the settings file (more water: 12000) and the question
# must be gone from the screen. Screenshots: before.png and after.png in the output folder.
# Exit 77 (skipped) when Xvfb, xdotool or ImageMagick is missing.
set -uo pipefail
game="$1"
out="$2"
for tool in xvfb-run xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
mkdir -p "$out"
rm -rf "$out/data" "$out"/*.png
export XDG_DATA_HOME="$out/data"   # a fresh settings folder: this is the game's first start
export SDL_AUDIODRIVER=dummy
settings="$XDG_DATA_HOME/Corvell/Tessaly/configs.ini"

cat > "$out/inner.sh" <<INNER
#!/usr/bin/env bash
"$game" > "$out/game.log" 2>&1 &
pid=\$!
fail() { echo "\$1"; cat "$out/game.log"; kill \$pid 2>/dev/null; exit 1; }
shown=0
for i in \$(seq 1 600); do
  kill -0 \$pid 2>/dev/null || fail "the game exited early"
  if grep -q "first frame presented" "$out/game.log"; then shown=1; break; fi
  sleep 0.05
done
[ \$shown -eq 1 ] || fail "no first frame within 30 s"
sleep 0.5
win=\$(xdotool search --sync --onlyvisible --name Tessaly | head -1)
[ -n "\$win" ] || fail "no game window"
import -window root "$out/before.png"
# The Yes button's centre in logical display pixels (1600 x 900), mapped into the window the way
# the game letterboxes its display.
eval "\$(xdotool getwindowgeometry --shell "\$win")"
read -r wx wy < <(awk -v w="\$WIDTH" -v h="\$HEIGHT" 'BEGIN {
  s = w / 1600; if (h / 900 < s) s = h / 900;
  printf "%d %d\n", (w - 1600 * s) / 2 + 648 * s, (h - 900 * s) / 2 + 531 * s }')
xdotool mousemove --window "\$win" "\$wx" "\$wy"
sleep 0.3
xdotool mousedown 1
sleep 0.12
xdotool mouseup 1
answered=0
for i in \$(seq 1 100); do
  if grep -q "water_count *= *12000" "$settings" 2>/dev/null; then answered=1; break; fi
  sleep 0.05
done
sleep 0.5
import -window root "$out/after.png"
kill \$pid 2>/dev/null
wait \$pid 2>/dev/null
[ \$answered -eq 1 ] || { echo "the click did not answer the question"; cat "$settings" 2>/dev/null; cat "$out/game.log"; exit 1; }
exit 0
INNER
chmod +x "$out/inner.sh"
xvfb-run -a -s "-screen 0 1600x900x24" "$out/inner.sh" || exit 1
grep -q "performance_question *= *0" "$settings" || { echo "the question would be asked again"; exit 1; }

# The question dimmed the menu; once answered the title shines again. The dialog's card sits in
# the middle: its dark box is gone after the answer.
before=$(convert "$out/before.png" -crop 760x280+420+310 -colorspace gray -format "%[fx:mean]" info:)
after=$(convert "$out/after.png" -crop 760x280+420+310 -colorspace gray -format "%[fx:mean]" info:)
title=$(convert "$out/after.png" -crop 1600x300+0+0 -colorspace gray -format "%[fx:maxima]" info:)
echo "card brightness before=$before after=$after title_max=$title"
if awk "BEGIN{exit !($title < 0.9)}"; then echo "the menu is still dimmed"; exit 1; fi
if awk "BEGIN{exit !($after <= $before)}"; then echo "the question's card is still on screen"; exit 1; fi
echo "first start answered by a real click"
