#!/bin/sh
# Runs one vantorum-sim script under --strict and, when NAME.check lies beside it, feeds
# the output to that check.
#
#   run-e2e.sh SIM SCRIPT
#
# Every run gets a fresh preference file in a temporary folder and a fixed start time, so
# scripts replay exactly. A line "# sim-args: ..." in the script adds options (for example
# "--scene Intro" or "--lang German"); a line "# prefs-text: ..." writes its text into the
# preference file before the start, so a script can begin from a given or damaged save.
set -eu

if [ "$#" -ne 2 ]; then
    echo "usage: run-e2e.sh SIM SCRIPT" >&2
    exit 64
fi
sim=$1
script=$2
dir=$(dirname "$script")
name=$(basename "$script" .sim)
check="$dir/$name.check"

work=$(mktemp -d "${TMPDIR:-/tmp}/vantorum-e2e.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

extra=$(sed -n 's/^# sim-args:[[:space:]]*//p' "$script" | head -n 1)
out="$work/out.txt"
if grep -q '^# prefs-text:' "$script"; then
    sed -n 's/^# prefs-text:[[:space:]]*//p' "$script" | head -n 1 | tr -d '\n' >"$work/prefs.json"
fi

status=0
# shellcheck disable=SC2086  # the extra options are words on purpose
"$sim" --strict --now 2026-12-22T10:00:00 --prefs "$work/prefs.json" $extra "$script" >"$out" || status=$?
if [ "$status" -ne 0 ]; then
    echo "FAIL: $name: vantorum-sim stopped with status $status; the end of its output:" >&2
    tail -n 3 "$out" | cut -c1-400 >&2
    exit 1
fi

if [ -f "$check" ]; then
    if head -n 1 "$check" | grep -q python; then
        runner=python3
    else
        runner=sh
    fi
    if ! "$runner" "$check" <"$out"; then
        echo "FAIL: $name: the check did not pass; the end of the output:" >&2
        tail -n 3 "$out" | cut -c1-400 >&2
        exit 1
    fi
fi
echo "ok: $name"
