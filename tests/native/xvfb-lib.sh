# Shared by the scripts that play the desktop game under a virtual display (sourced, not run).
# They drive the game through its layout file (--layout-file), which lists where the shown
# buttons and tappable objects are, the scene, the game's time and the camera's position.
# The sourcing script sets: layout (the file), game_pid, wid (the window) and defines
# fail MESSAGE. Every wait polls for its condition with a deadline, so a loaded machine is
# only slower, never wrong.

# Starts Xvfb with the given options on a display it finds free itself (-displayfd: two
# runs on one machine never pick the same one) and exports DISPLAY; sets xvfb_pid. Its
# output goes to FOLDER/xvfb.log. False when it did not come up within 20 seconds.
# Usage: start_xvfb FOLDER XVFB_OPTIONS...
start_xvfb() {
    local folder=$1 deadline=$(($(date +%s) + 20))
    shift
    : >"$folder/xvfb.display"
    Xvfb -displayfd 3 "$@" 3>"$folder/xvfb.display" >"$folder/xvfb.log" 2>&1 &
    xvfb_pid=$!
    # The number is written, with its newline, once the server listens.
    until [ "$(wc -l <"$folder/xvfb.display")" -ge 1 ]; do
        kill -0 "$xvfb_pid" 2>/dev/null || return 1
        [ "$(date +%s)" -lt "$deadline" ] || return 1
        sleep 0.1
    done
    DISPLAY=":$(head -n1 "$folder/xvfb.display")"
    export DISPLAY
}
# Polls a command until it succeeds or the deadline (seconds) passes.
poll() {
    local deadline=$(($(date +%s) + $1))
    shift
    until "$@" >/dev/null 2>&1; do
        [ "$(date +%s)" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}
# The game's window, into wid.
find_window() { wid="$(xdotool search --pid "$game_pid" 2>/dev/null | head -n1)" && [ -n "$wid" ]; }
# Waits until the layout file has a line matching the pattern (extended regex), at most
# SECONDS (default 60: software GL on a loaded machine draws a few frames a second).
wait_for() { wait_layout 1 "$@"; }
# Waits until no line of the layout file matches the pattern (or there is no file).
wait_gone() { wait_layout 0 "$@"; }
# The loop of both: WANT 1 waits for a match, 0 for none.
wait_layout() {
    local want=$1 pattern=$2 deadline=$(($(date +%s) + ${3:-60})) what
    [ "$want" = 1 ] && what="/$pattern/" || what="/$pattern/ to go"
    while :; do
        if [ -f "$layout" ] && grep -Eq "$pattern" "$layout"; then
            [ "$want" = 1 ] && return 0
        else
            [ "$want" = 0 ] && return 0
        fi
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended while waiting for $what"
        [ "$(date +%s)" -lt "$deadline" ] || fail "timed out waiting for $what"
        sleep 0.1
    done
}
layout_time() { awk '$1 == "time" {print $2}' "$layout" 2>/dev/null; }
layout_camera() { grep '^camera ' "$layout" 2>/dev/null; }
later() { awk -v a="$1" -v b="$2" -v d="$3" 'BEGIN {exit !(a + 0 >= b + d)}'; }
# Lets what the last click started play out: the game has run at least a few frames past the
# click, and the camera has not moved for half a second of game time.
settle() {
    local deadline=$(($(date +%s) + 60)) t0 cam since
    t0="$(layout_time)"
    until [ -n "$t0" ] && later "$(layout_time)" "$t0" 0.3; do
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended while settling"
        [ "$(date +%s)" -lt "$deadline" ] || fail "the game drew no frames for a minute"
        sleep 0.1
        [ -n "$t0" ] || t0="$(layout_time)"
    done
    cam="$(layout_camera)"
    since="$(layout_time)"
    until later "$(layout_time)" "$since" 0.5; do
        if [ "$(layout_camera)" != "$cam" ]; then
            cam="$(layout_camera)"
            since="$(layout_time)"
        fi
        [ "$(date +%s)" -lt "$deadline" ] || fail "the camera did not come to rest"
        sleep 0.1
    done
}
click_at() { xdotool mousemove --window "$wid" "$1" "$2" click 1; }
# Clicks the first shown button whose handler matches the pattern.
click_button() {
    wait_for "^button [^ ]*($1)[^ ]* "
    read -r _ _ x y _ < <(grep -E "^button [^ ]*($1)[^ ]* " "$layout" | head -n1)
    click_at "$x" "$y"
}
# Clicks a tappable object, named PARENT/NAME, once the camera is at rest.
click_object() {
    wait_for "^object $1 "
    settle
    read -r _ _ x y _ < <(grep -E "^object $1 " "$layout" | head -n1)
    click_at "$x" "$y"
}
