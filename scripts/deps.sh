#!/usr/bin/env bash
# Installs the Debian packages a build needs, only when some are missing.
# Usage: scripts/deps.sh [base|native|test|web|fuzz]...
set -euo pipefail

# Every package is named: installs skip recommended packages, so nothing comes along by chance.
# The state measures texts with stb_truetype and DejaVu Sans, the sim included.
base=(build-essential cmake pkg-config nlohmann-json3-dev libglm-dev libcli11-dev python3
      ca-certificates libstb-dev fonts-dejavu-core)
# glfw3native.h's X11 part includes Xrandr.h, which libglfw3-dev only recommends.
native=(libglfw3-dev libxrandr-dev libgles-dev libegl-dev libopenal-dev)
# twm needs the "fixed" bitmap font (xfonts-base); xwininfo (x11-utils) tells that it runs.
test=(googletest libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool imagemagick
      libgl1-mesa-dri libegl-mesa0 twm xfonts-base x11-utils clang-format)
# brotli and zopfli write the site's brotli and gzip copies; terser shortens the game's script.
web=(emscripten nodejs chromium fonts-dejavu-core fonttools python3-fonttools brotli zopfli
     terser pngquant)
# libFuzzer's and the sanitizers' runtime libraries are in libclang-rt-14-dev.
fuzz=(clang libfuzzer-14-dev libclang-rt-14-dev)

wanted=()
for group in "${@:-base}"; do
    case "$group" in
        base) wanted+=("${base[@]}") ;;
        native) wanted+=("${base[@]}" "${native[@]}") ;;
        test) wanted+=("${base[@]}" "${native[@]}" "${test[@]}") ;;
        web) wanted+=("${base[@]}" "${native[@]}" "${web[@]}") ;;
        fuzz) wanted+=("${base[@]}" "${fuzz[@]}") ;;
        *) echo "deps.sh: unknown group '$group'" >&2; exit 2 ;;
    esac
done

missing=()
# npm comes with some Node.js builds and is a package of its own in Debian's.
for group in "${@:-base}"; do
    if [ "$group" = web ] && ! command -v npm >/dev/null; then wanted+=(npm); fi
done
for pkg in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "deps.sh: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
    sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
