#!/usr/bin/env bash
# Plays the desktop game under a virtual display: the intro, a star system, a planet, the
# first station and every dialog, with a screenshot of the screen after each step.
# Usage: tests/native/run-xvfb.sh [BUILD_DIR] [OUT_DIR]
#   VANTORUM_XVFB_LONG=1 also minimises the game for 95 s and checks the idle revenue.
# Needs Xvfb, xdotool and ImageMagick's import. Prints the folder of the screenshots.
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build/release}"
out="${2:-$(mktemp -d /tmp/vantorum-shots.XXXXXX)}"
game="$build/vantorum"
[ -x "$game" ] || { echo "run-xvfb: no game at $game (build it first)" >&2; exit 2; }
for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null || { echo "run-xvfb: $tool is missing" >&2; exit 2; }
done
mkdir -p "$out"
work="$(mktemp -d /tmp/vantorum-xvfb.XXXXXX)"
layout="$work/layout.txt"

# A free display number.
disp=70
while [ -e "/tmp/.X11-unix/X$disp" ] || [ -e "/tmp/.X$disp-lock" ]; do disp=$((disp + 1)); done
Xvfb ":$disp" -screen 0 600x1000x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
game_pid=""
wm_pid=""
cleanup() {
    if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then kill "$game_pid"; wait "$game_pid" || true; fi
    if [ -n "$wm_pid" ]; then kill "$wm_pid" 2>/dev/null || true; wait "$wm_pid" 2>/dev/null || true; fi
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY=":$disp"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
# Minimising needs a window manager; twm (if installed) places windows at once with this.
if command -v twm >/dev/null; then
    printf 'RandomPlacement\nUsePPosition "on"\nNoTitle\n' >"$work/twmrc"
    twm -f "$work/twmrc" >/dev/null 2>&1 &
    wm_pid=$!
    sleep 0.5
fi

# Sound goes to a WAV file through OpenAL Soft's wave writer.
printf '[general]\ndrivers = wave\n[wave]\nfile = %s\n' "$work/sound.wav" >"$work/alsoft.conf"
ALSOFT_CONF="$work/alsoft.conf" LANG=en_US.UTF-8 LANGUAGE= LC_ALL= LC_MESSAGES= "$game" --prefs "$work/prefs.json" --layout-file "$layout" \
    >"$work/game.log" 2>&1 &
game_pid=$!
wid=""
for _ in $(seq 100); do
    wid="$(xdotool search --pid "$game_pid" 2>/dev/null | head -n1 || true)"
    [ -n "$wid" ] && break
    sleep 0.1
done
[ -n "$wid" ] || { echo "run-xvfb: the game opened no window" >&2; cat "$work/game.log" >&2; exit 1; }
xdotool windowmove "$wid" 0 0

step=0
fail() {
    echo "run-xvfb: $*" >&2
    [ -f "$layout" ] && sed 's/^/  layout: /' "$layout" >&2
    sed 's/^/  game: /' "$work/game.log" >&2 || true
    shot "failure"
    exit 1
}
# Waits until the layout file has a line matching the pattern (extended regex).
wait_for() {
    for _ in $(seq 100); do
        if [ -f "$layout" ] && grep -Eq "$1" "$layout"; then return 0; fi
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended while waiting for /$1/"
        sleep 0.1
    done
    fail "timed out waiting for /$1/"
}
shot() {
    step=$((step + 1))
    local file
    file="$out/$(printf '%02d' "$step")-$1.png"
    import -window "$wid" "$file"
    echo "  $file"
}
click_at() { xdotool mousemove --window "$wid" "$1" "$2" click 1; }
# Clicks the first shown button whose handler matches the pattern.
click_button() {
    wait_for "^button [^ ]*($1)[^ ]* "
    read -r _ _ x y _ < <(grep -E "^button [^ ]*($1)[^ ]* " "$layout" | head -n1)
    click_at "$x" "$y"
}
click_object() {
    wait_for "^object $1 "
    read -r _ _ x y _ < <(grep -E "^object $1 " "$layout" | head -n1)
    click_at "$x" "$y"
}
# Lets the layout file catch up with what the last click changed.
settle() { sleep "${1:-1.2}"; }
# Opens a dialog with its button, takes a screenshot and closes it again.
dialog() {
    local name="$1" open="$2"
    click_button "$open"
    settle
    shot "$name"
    if grep -Eq '^button [^ ]*(Close|Click_Back)[^ ]* ' "$layout"; then
        click_button 'Close|Click_Back'
    else
        xdotool key Escape
    fi
    settle 0.8
}

echo "run-xvfb: screenshots in $out"
wait_for '^scene Intro'
settle 1.5
shot intro
click_button 'Click_Play'
wait_for '^scene GameScene'
settle 2.0
shot galaxy-hint
if grep -q 'Click_CloseHints' "$layout"; then click_button 'Click_CloseHints'; settle 0.8; fi
shot galaxy
click_object 'Galaxy/StarSystem1'
settle 2.0
shot star-system
click_object 'StarSystem1/Planet1'
settle 2.0
shot planet
click_button 'Click_Build'
settle 1.5
shot station-built
dialog mines-dialog 'Click_Edit_Mines'
dialog shuttles-dialog 'Click_Edit_Station'
dialog mothership-dialog 'Click_Edit_Mothership'
dialog research-dialog 'Click_Research'
dialog station-list 'Click_List'
dialog options 'Click_Options'
# Escape is the back key: it opens the options as the options button does.
xdotool key --window "$wid" Escape
settle
grep -Eq '^button [^ ]*Click_Exit' "$layout" || fail "Escape did not open the options"
shot back-key
click_button 'Close|Click_Back'
settle 0.8
click_button 'Click_ZoomShip'
settle 2.0
shot mothership
click_button 'Click_Boost'
settle
shot boost-offer
click_button 'Click_BoostCommit'
settle 3.0
shot reward-video
wait_for '^video '
read -r _ x y < <(grep -E '^video ' "$layout")
click_at "$x" "$y"
settle 1.5
shot video-skipped
click_button 'Click_CloseHints'
settle 0.8
click_button 'Click_Boost'
settle 0.8
click_button 'Click_BoostCommit'
settle 11.5
shot video-watched

# Minimising pauses the game, which saves it, and draws nothing until it is restored.
if [ -n "$wm_pid" ]; then
    rm -f "$work/prefs.json"
    xdotool windowminimize "$wid"
    sleep 1.5
    [ -s "$work/prefs.json" ] || fail "minimising did not save the game"
    before="$(stat -c %Y.%s "$layout")"
    sleep 1.5
    [ "$(stat -c %Y.%s "$layout")" = "$before" ] || fail "the game kept drawing while minimised"
    xdotool windowmap "$wid"
    settle 1.5
    [ "$(stat -c %Y.%s "$layout")" != "$before" ] || fail "the game did not come back after restoring"
    shot restored
    echo "  minimise saved the game and stopped the frames; restoring resumed them"
    # VANTORUM_XVFB_LONG=1: stay away for more than 90 s, which earns idle revenue.
    if [ "${VANTORUM_XVFB_LONG:-0}" = 1 ]; then
        xdotool windowminimize "$wid"
        sleep 95
        xdotool windowmap "$wid"
        settle 2.5
        grep -q 'Click_CollectIdle' "$layout" || fail "no idle revenue after 95 s away"
        shot idle-revenue
        click_button 'Click_CollectIdle '
        settle 0.8
    fi
else
    echo "  (no twm: minimising not tried)"
fi

# A second copy on the same saved game must refuse to run.
if second="$("$game" --prefs "$work/prefs.json" 2>&1)"; then fail "a second copy started: $second"; fi
echo "$second" | grep -q "already running" || fail "the second copy said: $second"
echo "  second copy refused: $second"

# Leave through the options' exit button: it saves and closes the window.
rm -f "$work/prefs.json"
click_button 'Click_Options'
settle 0.8
click_button 'Click_Exit'
for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "the exit button did not end the game"
wait "$game_pid" || fail "the game did not close cleanly"
game_pid=""
[ -s "$work/prefs.json" ] || fail "leaving the game did not save it"
# Something other than silence was played (the header is 44 bytes).
loud="$(od -An -v -tu1 -j 4096 -N 2000000 "$work/sound.wav" | tr -s ' ' '\n' | grep -cv '^0*$' || true)"
[ "${loud:-0}" -gt 1000 ] || fail "no sound reached the audio output"
echo "  sound: $loud non-zero bytes in the first 2 MB of output"
echo "run-xvfb: done, $step screenshots in $out"
