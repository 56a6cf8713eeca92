#!/usr/bin/env bash
# Installs the Debian packages the game, its tests and its benchmarks need.
# Idempotent: asks dpkg first and runs apt-get only for what is missing.
#   scripts/install-deps.sh          packages to build, run and test the game
#   scripts/install-deps.sh --ci     also Xvfb, Mesa and xdotool for the real-window tests
set -euo pipefail

packages=(
  cmake g++ pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  fonts-dejavu-core libepoxy-dev libbox2d-dev libsimpleini-dev
  nlohmann-json3-dev libcairo2-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
)
if [[ "${1:-}" == "--ci" ]]; then
  packages+=(xvfb xauth libgl1-mesa-dri libegl-mesa0 libegl1 imagemagick xdotool)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "installing: ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq || true
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
