#!/bin/sh
# The layout check: tests/layout/screens.sim in English and German on a portrait phone, the
# same phone in landscape and a small phone. Prints one line per breach of the layout rules
# (screen, size, language, field, rule, figures); exit 0 when there is none, 1 when there
# are, 2 when a script did not reach its screens.
# usage: run-layout-check.sh SIM
sim="$1"
dir=$(dirname "$0")
[ -x "$sim" ] || { echo "usage: $0 SIM" >&2; exit 2; }
out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0
for lang in English German; do
    for screen in 1080x1920@2.625 1920x1080@2.625 640x1136@2; do
        if ! "$sim" --scene Intro --strict --lang "$lang" --screen "$screen" \
            "$dir/screens.sim" >>"$out" 2>&1; then
            echo "layout check: the screens could not all be reached ($lang, $screen)" >&2
            status=2
        fi
    done
done
grep -v '^layout: ' "$out" >&2
grep '^layout: ' "$out" | sed 's/^layout: //'
n=$(grep -c '^layout: ' "$out")
[ "$status" -ne 0 ] && exit "$status"
[ "$n" -eq 0 ] || { echo "layout check: $n breaches" >&2; exit 1; }
exit 0
