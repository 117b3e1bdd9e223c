#!/bin/sh
# The layout check: tests/layout/screens.sim in English and German on a portrait phone, the
# same phone in landscape and a small phone, then late-game.sim, rich-screens.sim and
# late-screens.sim on their saved games. Prints one line per breach of the layout rules
# (screen, size, language, field, rule, figures); exit 0 when there is none, 1 when there
# are, 2 when a script did not reach its screens.
# usage: run-layout-check.sh SIM [--reach-only | --upright | --sideways]
#   --reach-only: two of the runs, and only whether every screen is reached
#   --upright, --sideways: only the portrait, or only the landscape runs
sim="$1"
dir=$(dirname "$0")
[ -x "$sim" ] || { echo "usage: $0 SIM [--reach-only]" >&2; exit 2; }
runs="English:1080x1920@2.625 English:1920x1080@2.625 English:640x1136@2
German:1080x1920@2.625 German:1920x1080@2.625 German:640x1136@2"
[ "$2" = "--reach-only" ] && runs="English:640x1136@2 German:1920x1080@2.625"
[ "$2" = "--upright" ] && runs="English:1080x1920@2.625 English:640x1136@2
German:1080x1920@2.625 German:640x1136@2"
[ "$2" = "--sideways" ] && runs="English:1920x1080@2.625 German:1920x1080@2.625"
out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0
for run in $runs; do
    lang=${run%%:*}
    screen=${run#*:}
    if ! "$sim" --scene Intro --strict --lang "$lang" --screen "$screen" \
        "$dir/screens.sim" >>"$out" 2>&1; then
        echo "layout check: the screens could not all be reached ($lang, $screen)" >&2
        status=2
    fi
    # The late game, from a saved game of its own (a copy: the sim writes to it).
    late=$(mktemp)
    cp "$dir/late-game.json" "$late"
    if ! "$sim" --prefs "$late" --now 2026-12-22T12:00:00 --scene Intro --strict --lang "$lang" \
        --screen "$screen" "$dir/late-game.sim" >>"$out" 2>&1; then
        echo "layout check: the late-game screens could not all be reached ($lang, $screen)" >&2
        status=2
    fi
    rm -f "$late" "$late.lock"
done
# A rich saved game's planet, and the same with cargo of a trillion there, each on a copy
# of the save (the game writes to it).
prefs=$(mktemp)
trap 'rm -f "$out" "$prefs" "$prefs.lock"' EXIT
for run in $runs; do
    lang=${run%%:*}
    screen=${run#*:}
    for game in rich late; do
        save="$dir/$game-save.json"
        [ "$game" = late ] && save="$dir/late-game.json"
        cp "$save" "$prefs"
        if ! "$sim" --prefs "$prefs" --scene Intro --strict --lang "$lang" --screen "$screen" \
            "$dir/$game-screens.sim" >>"$out" 2>&1; then
            echo "layout check: the $game game's screens could not all be reached ($lang, $screen)" >&2
            status=2
        fi
    done
done
grep -v '^layout: ' "$out" >&2
[ "$2" = "--reach-only" ] && exit "$status"
grep '^layout: ' "$out" | sed 's/^layout: //'
n=$(grep -c '^layout: ' "$out")
[ "$status" -ne 0 ] && exit "$status"
[ "$n" -eq 0 ] || { echo "layout check: $n breaches" >&2; exit 1; }
exit 0
