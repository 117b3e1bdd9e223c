#!/usr/bin/env bash
# Plays the desktop game under a virtual display: the intro, a star system, a planet, the
# first station and every dialog, with a screenshot of the screen after each step.
# Usage: tests/native/run-xvfb.sh [BUILD_DIR] [OUT_DIR]
#   VANTORUM_XVFB_LONG=1 also minimises the game for 95 s and checks the idle revenue.
# Needs Xvfb, twm, xwininfo, xdotool and ImageMagick's import (scripts/deps.sh test). Every
# wait polls for its condition with a deadline. Prints the folder of the screenshots.
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build/release}"
out="${2:-$(mktemp -d /tmp/vantorum-shots.XXXXXX)}"
game="$build/vantorum"
[ -x "$game" ] || { echo "run-xvfb: no game at $game (build it first)" >&2; exit 2; }
for tool in Xvfb twm xwininfo xdotool import; do
    command -v "$tool" >/dev/null || { echo "run-xvfb: $tool is missing" >&2; exit 2; }
done
mkdir -p "$out"
work="$(mktemp -d /tmp/vantorum-xvfb.XXXXXX)"
layout="$work/layout.txt"

# shellcheck source=tests/native/xvfb-lib.sh
. "$root/tests/native/xvfb-lib.sh"
xvfb_pid=""
game_pid=""
wm_pid=""
cleanup() {
    if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then kill "$game_pid"; wait "$game_pid" || true; fi
    if [ -n "$wm_pid" ]; then kill "$wm_pid" 2>/dev/null || true; wait "$wm_pid" 2>/dev/null || true; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
{ start_xvfb "$work" -screen 0 600x1000x24 -nolisten tcp && poll 20 xdotool getmouselocation; } ||
    { echo "run-xvfb: the X server Xvfb did not start: $(head -n1 "$work/xvfb.log")" >&2; exit 1; }
# Minimising needs a window manager. twm's default fonts are missing on a bare system and
# under a UTF-8 locale; "fixed" (xfonts-base) always is there.
cat >"$work/twmrc" <<'TWMRC'
RandomPlacement
UsePPosition "on"
NoTitle
TitleFont "fixed"
ResizeFont "fixed"
MenuFont "fixed"
IconFont "fixed"
IconManagerFont "fixed"
TWMRC
LANG=C LC_ALL=C twm -f "$work/twmrc" >"$work/twm.log" 2>&1 &
wm_pid=$!
wm_failed() {
    echo "run-xvfb: the window manager twm is not running: $(head -n1 "$work/twm.log")" >&2
    exit 1
}

# Start-up: the time to the first drawn frame, as a multiple of an empty window's (both at the
# game's window size, counted from the process's start). The two take turns, five starts each
# and each pair in the other order than the last, so that a busy second of the machine falls
# on both alike; printed are the ratio of the medians and the range of the pairs' ratios.
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
# The graphics libraries keep allocations until exit, which a sanitizer build would report.
empty_start() {
    ASAN_OPTIONS=detect_leaks=0 "$build/vantorum-empty-window" 540 960 | awk '{print $(NF - 3)}'
}
game_start() {
    ASAN_OPTIONS=detect_leaks=0 VANTORUM_STARTUP_TIME=1 ALSOFT_DRIVERS=null "$game" \
        --prefs "$work/startup-$1.json" --quit-after 0 2>/dev/null |
        awk '/first frame/ {print $(NF - 3)}'
}
if [ -x "$build/vantorum-empty-window" ]; then
    : >"$work/starts"
    for i in 1 2 3 4 5; do
        if [ $((i % 2)) = 1 ]; then
            e="$(empty_start)"
            g="$(game_start "$i")"
        else
            g="$(game_start "$i")"
            e="$(empty_start)"
        fi
        [ -n "$e" ] && [ -n "$g" ] && echo "$e $g" >>"$work/starts"
    done
    if [ -s "$work/starts" ]; then
        empty="$(awk '{print $1}' "$work/starts" | median)"
        game_ms="$(awk '{print $2}' "$work/starts" | median)"
        pairs="$(awk '{printf "%.2f\n", $2 / $1}' "$work/starts" | sort -n |
            awk '{v[NR] = $1} END {printf "%sx/%sx/%sx", v[1], v[int((NR + 1) / 2)], v[NR]}')"
        echo "  first drawn frame: game $game_ms ms, empty window $empty ms (medians of" \
            "$(wc -l <"$work/starts") starts in turns):" \
            "$(awk -v a="$game_ms" -v b="$empty" 'BEGIN {printf "%.2fx", a / b}');" \
            "pairs min/median/max $pairs; load $(cut -d' ' -f1 /proc/loadavg)"
    fi
fi

# Sound goes to a WAV file through OpenAL Soft's wave writer.
printf '[general]\ndrivers = wave\n[wave]\nfile = %s\n' "$work/sound.wav" >"$work/alsoft.conf"
ALSOFT_CONF="$work/alsoft.conf" LANG=en_US.UTF-8 LANGUAGE= LC_ALL= LC_MESSAGES= "$game" --prefs "$work/prefs.json" --layout-file "$layout" \
    >"$work/game.log" 2>&1 &
game_pid=$!
wid=""
poll 60 find_window || { echo "run-xvfb: the game opened no window" >&2; cat "$work/game.log" >&2; exit 1; }
# twm takes the game's window into a frame of its own: a window whose parent is not the root
# is managed.
managed() {
    kill -0 "$wm_pid" 2>/dev/null || return 1
    local parent
    parent="$(xwininfo -tree -id "$wid" | grep 'Parent window id:')" || return 1
    [[ "$parent" != *"(the root window)"* ]]
}
poll 20 managed || wm_failed
xdotool windowmove "$wid" 0 0

step=0
fail() {
    echo "run-xvfb: $*" >&2
    [ -f "$layout" ] && sed 's/^/  layout: /' "$layout" >&2
    sed 's/^/  game: /' "$work/game.log" >&2 || true
    shot "failure"
    exit 1
}
shot() {
    step=$((step + 1))
    local file
    file="$out/$(printf '%02d' "$step")-$1.png"
    import -window "$wid" "$file"
    echo "  $file"
}
# Opens a dialog with its button, takes a screenshot and closes it again.
dialog() {
    local name="$1" open="$2"
    click_button "$open"
    wait_gone "^button [^ ]*($open)[^ ]* "
    settle
    shot "$name"
    if grep -Eq '^button [^ ]*(Close|Click_Back)[^ ]* ' "$layout"; then
        click_button 'Close|Click_Back'
    else
        xdotool key Escape
    fi
    settle
}

echo "run-xvfb: screenshots in $out"
wait_for '^scene Intro'
settle
shot intro
click_button 'Click_Play'
wait_for '^scene GameScene'
# A new game greets with its hints a moment after the start.
wait_for '^button [^ ]*Click_CloseHints '
settle
shot galaxy-hint
click_button 'Click_CloseHints'
wait_gone '^button [^ ]*Click_CloseHints '
settle
shot galaxy
click_object 'Galaxy/StarSystem1'
wait_for '^object StarSystem1/Planet1 '
settle
shot star-system
click_object 'StarSystem1/Planet1'
wait_for '^button [^ ]*Click_Build'
settle
shot planet
click_button 'Click_Build'
wait_for '^button [^ ]*Click_Edit_Mines'
settle
shot station-built
# The first station brings the cargo explanation once; read and closed.
click_button 'Click_CloseCargoHelp'
wait_gone '^button [^ ]*Click_CloseCargoHelp '
settle
dialog mines-dialog 'Click_Edit_Mines'
dialog shuttles-dialog 'Click_Edit_Station'
dialog mothership-dialog 'Click_Edit_Mothership'
dialog research-dialog 'Click_Research'
dialog station-list 'Click_List'
dialog options 'Click_Options'
# Escape is the back key: it opens the options as the options button does.
wait_for '^button [^ ]*Click_Options '
xdotool key --window "$wid" Escape
wait_for '^button [^ ]*Click_Exit' 30
settle
shot back-key
click_button 'Close|Click_Back'
wait_gone '^button [^ ]*Click_Exit'
settle
click_button 'Click_ZoomShip'
settle
shot mothership
click_button 'Click_Boost'
wait_for '^button [^ ]*Click_BoostCommit'
settle
shot boost-offer
click_button 'Click_BoostCommit'
wait_for '^video '
settle
shot reward-video
read -r _ x y < <(grep -E '^video ' "$layout")
click_at "$x" "$y"
wait_gone '^video '
wait_for '^button [^ ]*Click_CloseHints '
settle
shot video-skipped
click_button 'Click_CloseHints'
wait_gone '^button [^ ]*Click_CloseHints '
click_button 'Click_Boost'
wait_for '^button [^ ]*Click_BoostCommit'
click_button 'Click_BoostCommit'
wait_for '^video '
# The film runs ten seconds.
wait_gone '^video ' 90
settle
shot video-watched

# Minimising pauses the game, which saves it, and draws nothing until it is restored.
saved() { [ -s "$work/prefs.json" ]; }
rm -f "$work/prefs.json"
xdotool windowminimize "$wid"
poll 30 saved || fail "minimising did not save the game"
# Nothing may change in the layout for a while once the pause has begun.
sleep 0.5
before="$(stat -c "%i %.9Y" "$layout")"
sleep 1.5
[ "$(stat -c "%i %.9Y" "$layout")" = "$before" ] || fail "the game kept drawing while minimised"
xdotool windowmap "$wid"
redrawn() { [ "$(stat -c "%i %.9Y" "$layout")" != "$before" ]; }
poll 30 redrawn || fail "the game did not come back after restoring"
settle
shot restored
echo "  minimise saved the game and stopped the frames; restoring resumed them"
# VANTORUM_XVFB_LONG=1: stay away for more than 90 s, which earns idle revenue.
if [ "${VANTORUM_XVFB_LONG:-0}" = 1 ]; then
    xdotool windowminimize "$wid"
    sleep 95
    xdotool windowmap "$wid"
    wait_for 'Click_CollectIdle' 60
    settle
    shot idle-revenue
    click_button 'Click_CollectIdle '
    settle
fi

# A second copy on the same saved game must refuse to run.
if second="$("$game" --prefs "$work/prefs.json" 2>&1)"; then fail "a second copy started: $second"; fi
echo "$second" | grep -q "already running" || fail "the second copy said: $second"
echo "  second copy refused: $second"

# Leave through the options' exit button: it saves and closes the window.
rm -f "$work/prefs.json"
click_button 'Click_Options'
click_button 'Click_Exit'
ended() { ! kill -0 "$game_pid" 2>/dev/null; }
poll 30 ended || fail "the exit button did not end the game"
wait "$game_pid" || fail "the game did not close cleanly"
game_pid=""
[ -s "$work/prefs.json" ] || fail "leaving the game did not save it"
# Something other than silence was played (the header is 44 bytes).
loud="$(od -An -v -tu1 -j 4096 -N 2000000 "$work/sound.wav" | tr -s ' ' '\n' | grep -cv '^0*$' || true)"
[ "${loud:-0}" -gt 1000 ] || fail "no sound reached the audio output"
echo "  sound: $loud non-zero bytes in the first 2 MB of output"
echo "run-xvfb: done, $step screenshots in $out"
