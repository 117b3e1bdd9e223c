#!/usr/bin/env bash
# Export and import in the desktop game under a virtual display: a station built on one
# profile is exported from the options, a second profile imports it with --import and has
# the same saved game, "Undo import" brings its own game back, a tampered file is refused
# with one line on stderr and a sentence on screen. Screenshots of each step, in English
# and German.
# Every wait polls for its condition with a deadline.
# Usage: tests/native/run-xvfb-transfer.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build/release}"
out="${2:-$(mktemp -d /tmp/vantorum-transfer-shots.XXXXXX)}"
game="$build/vantorum"
[ -x "$game" ] || { echo "run-xvfb-transfer: no game at $game (build it first)" >&2; exit 2; }
for tool in Xvfb xdotool import python3; do
    command -v "$tool" >/dev/null || { echo "run-xvfb-transfer: $tool is missing" >&2; exit 2; }
done
mkdir -p "$out"
work="$(mktemp -d /tmp/vantorum-xvfb-transfer.XXXXXX)"
layout="$work/layout.txt"
home="$work/home"
mkdir -p "$home/Dokumente" "$home/.config"
# The documents folder as xdg-user-dirs writes it on a German desktop.
printf 'XDG_DOCUMENTS_DIR="$HOME/Dokumente"\n' >"$home/.config/user-dirs.dirs"

# shellcheck source=tests/native/xvfb-lib.sh
. "$root/tests/native/xvfb-lib.sh"
xvfb_pid=""
game_pid=""
cleanup() {
    if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then kill "$game_pid"; wait "$game_pid" || true; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
{ start_xvfb "$work" -screen 0 600x1000x24 -nolisten tcp && poll 20 xdotool getmouselocation; } ||
    { echo "run-xvfb-transfer: the X server Xvfb did not start: $(head -n1 "$work/xvfb.log")" >&2; exit 1; }
printf '[general]\ndrivers = null\n' >"$work/alsoft.conf"

wid=""
# start NAME LANG ARGS...: starts the game on profile NAME.
start() {
    local name="$1" lang="$2"
    shift 2
    rm -f "$layout"
    ALSOFT_CONF="$work/alsoft.conf" HOME="$home" XDG_CONFIG_HOME= XDG_DOCUMENTS_DIR= \
        LANG="$lang" LANGUAGE= LC_ALL= LC_MESSAGES= \
        "$game" --prefs "$work/$name/prefs.json" --layout-file "$layout" "$@" \
        >"$work/$name.log" 2>"$work/$name.err" &
    game_pid=$!
    wid=""
    poll 60 find_window || { echo "run-xvfb-transfer: the game opened no window" >&2; cat "$work/$name.err" >&2; exit 1; }
    xdotool windowmove "$wid" 0 0
    wait_for '^scene Intro'
    click_button 'Click_Play'
    wait_for '^scene GameScene'
    # Every start here greets with a line: the hints, an import's outcome or the idle revenue.
    wait_for '^button [^ ]*(Click_CloseHints|Click_CollectIdle) '
}

stop() {
    kill "$game_pid"  # closing saves, as the window's close button does
    wait "$game_pid" || true
    game_pid=""
}
fail() {
    echo "run-xvfb-transfer: $*" >&2
    [ -f "$layout" ] && sed 's/^/  layout: /' "$layout" >&2
    cat "$work"/*.err >&2 2>/dev/null || true
    exit 1
}
shot() {
    import -window "$wid" "$out/$1.png"
    echo "  $out/$1.png"
}
close_hint() {
    if grep -q 'Click_CloseHints ' "$layout"; then
        click_button 'Click_CloseHints'
        wait_gone '^button [^ ]*Click_CloseHints '
    fi
    if grep -q 'Click_CollectIdle ' "$layout"; then
        click_button 'Click_CollectIdle '
        wait_gone '^button [^ ]*Click_CollectIdle '
    fi
}
exports() { ls "$home"/Dokumente/vantorum-save-*.json 2>/dev/null | wc -l; }
exported() { [ "$(exports)" -ge "$1" ]; }
# values FILE: the saved values of a preference or export file, one sorted JSON line.
values() { python3 -c 'import json,sys; print(json.dumps(json.load(open(sys.argv[1]))["values"], sort_keys=True))' "$1"; }

echo "run-xvfb-transfer: screenshots in $out"

# Profile a (English): a station, then the export.
start a en_US.UTF-8
close_hint
click_object 'Galaxy/StarSystem1'
wait_for '^object StarSystem1/Planet1 '
click_object 'StarSystem1/Planet1'
click_button 'Click_Build'
# The first station brings the explanation of the cargo's way.
click_button 'Click_CloseCargoHelp'
wait_gone '^button [^ ]*Click_CloseCargoHelp '
click_button 'Click_Options'
wait_for '^button [^ ]*Click_ExportSave '
settle
shot en-options
click_button 'Click_ExportSave'
poll 30 exported 1 || fail "the export wrote no file"
settle
shot en-exported
stop
export_file="$(ls "$home"/Dokumente/vantorum-save-*.json 2>/dev/null | head -n1)"
[ -n "$export_file" ] || fail "no export in the documents folder"
grep -q "export: saved game written to $export_file" "$work/a.err" || fail "the export's path was not said"
echo "  exported: $export_file"

# Profile b (German) imports it at start.
mkdir -p "$work/b"
start b de_DE.UTF-8 --import "$export_file"
settle
[ "$(values "$work/b/prefs.json")" = "$(values "$export_file")" ] || fail "profile b does not hold the exported game"
shot de-imported
close_hint
click_button 'Click_Options'
wait_for '^button [^ ]*Click_ExportSave '
grep -q 'Click_UndoImport' "$layout" || fail "no undo button after the import"
settle
shot de-options-undo
click_button 'Click_ExportSave'
poll 30 exported 2 || fail "the second export wrote no file"
settle
shot de-exported
click_button 'Click_UndoImport'
wait_gone '^button [^ ]*Click_UndoImport '
wait_for '^button [^ ]*Click_CloseHints '
settle
shot de-undone
stop
python3 - "$work/b/prefs.json" <<'EOPY' || fail "undo did not bring back profile b's own game"
import json, sys
v = json.load(open(sys.argv[1]))["values"]
sys.exit(0 if v.get("stationmultiplier", {"i": 0}) == {"i": 0} else 1)
EOPY

# A tampered file: refused, one line on stderr, a sentence on screen, nothing changed.
sed 's/"s": "\([0-9]\)/"s": "9\1/' "$export_file" >"$work/tampered.json"
before="$(values "$work/b/prefs.json")"
start b de_DE.UTF-8 --import "$work/tampered.json"
grep -q "did not import $work/tampered.json" "$work/b.err" || fail "no stderr line for the tampered file"
[ "$(values "$work/b/prefs.json")" = "$before" ] || fail "the tampered file changed the game"
settle
shot de-refused
stop
start a en_US.UTF-8 --import "$work/tampered.json"
settle
shot en-refused
close_hint
click_button 'Click_Options'
click_button 'Click_ImportSave'
settle
shot en-import-howto
stop
echo "run-xvfb-transfer: ok"
