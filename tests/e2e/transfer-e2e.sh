#!/bin/sh
# Export and import across two profiles: a game built on one store is exported, a second run
# on a new empty store imports it and has the same game; a tampered file is refused and
# changes nothing; undo brings back the game the import replaced.
#
#   transfer-e2e.sh SIM
set -eu

if [ "$#" -ne 1 ]; then
    echo "usage: transfer-e2e.sh SIM" >&2
    exit 64
fi
sim=$1
here=$(dirname "$0")
work=$(mktemp -d "${TMPDIR:-/tmp}/vantorum-transfer.XXXXXX")
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT INT TERM
mkdir "$work/a" "$work/b" "$work/c"

# The first device: a station with a mine upgrade, then the export.
"$sim" --strict --now 2026-12-22T10:00:00 --prefs "$work/a/prefs.json" >"$work/a.out" <<EOS
run 1.5
press GuiScript.Click_CloseHints
tap-system 1
run 1.5
tap-planet 1 1
run 1.5
press GuiScript.Click_Build_Station
run 0.1
press GuiScript.Click_Edit_Mines
press DialogPlanetScript.Click_Upgrade1
press DialogPlanetScript.Click_Close
run 20
press GuiScript.Click_Options
export $work/save.json
state
EOS

# A tampered copy: the balance raised without the checksum.
sed 's/"s": "\([0-9]\)/"s": "9\1/' "$work/save.json" >"$work/tampered.json"
cmp -s "$work/save.json" "$work/tampered.json" && { echo "FAIL: transfer: nothing to tamper" >&2; exit 1; }

# The second device, a new empty store a minute later: tampered file, real file, undo.
"$sim" --strict --now 2026-12-22T10:01:00 --prefs "$work/b/prefs.json" >"$work/b.out" <<EOS
run 1.5
press GuiScript.Click_CloseHints
press GuiScript.Click_Options
state
import $work/tampered.json
state
import $work/save.json
run 1.5
state
press GuiScript.Click_Options
press GuiScript.Click_UndoImport
run 1.5
state
EOS

# A third device imports and ends; the next start reads the imported game from its file.
"$sim" --strict --now 2026-12-22T10:01:00 --prefs "$work/c/prefs.json" >"$work/c.out" <<EOS
run 1.5
press GuiScript.Click_Options
import $work/save.json
EOS
cp "$work/c/prefs.json.bak" "$work/c.bak"
"$sim" --strict --now 2026-12-22T10:02:00 --prefs "$work/c/prefs.json" >>"$work/c.out" <<EOS
run 1.5
state
EOS

if ! python3 - "$work" <<'EOPY'
import json, os, sys
work = sys.argv[1]
sys.path.insert(0, os.environ.get("E2E_DIR", "."))

def states(name):
    out = []
    for line in open(os.path.join(work, name)):
        if line.startswith("error:"):
            fail(name + ": " + line.strip())
        elif line.startswith("{"):
            out.append(json.loads(line))
    return out

failures = []
def fail(m): failures.append(m)
def expect_eq(a, b, what):
    if a != b: fail("%s: wanted %r, got %r" % (what, b, a))

def game(s):
    """What must travel: the store's values and the game read back from them."""
    return {"prefs": s["prefs"]["all"],
            "stationmultiplier": s["galaxy"]["stationmultiplier"],
            "points": round(s["galaxy"]["points"], 6),  # the saved text keeps 15 digits
            "idlerate": s["galaxy"]["idlerate"],
            "stations": [{k: v for k, v in st.items() if k in
                          ("UniqueID", "HasStation", "mineLevel", "transportLevel")}
                         for st in s["stations"]],
            "mothership": s["mothership"]["currentStation"]}

a = states("a.out")
b = states("b.out")
c = states("c.out")
if len(a) != 1 or len(b) != 4 or len(c) != 1:
    fail("wanted 1, 4 and 1 states, got %d, %d and %d" % (len(a), len(b), len(c)))
else:
    exported, = a
    fresh, refused, imported, undone = b
    restarted, = c
    expect_eq(exported["fields"]["GuiScript.label_saveTransfer"]["text"].split("\n")[0],
              "Saved game exported to:", "the export line")
    saved = json.load(open(os.path.join(work, "save.json")))
    expect_eq(saved["format"], "vantorum-save", "the file's format")
    expect_eq(saved["version"], 1, "the file's version")
    expect_eq(exported["galaxy"]["stationmultiplier"], 1, "the first device built a station")

    expect_eq(refused["fields"]["GuiScript.label_saveTransfer"]["text"],
              "This saved game is damaged or was edited. Your game was left as it is.",
              "the tampered file's sentence")
    expect_eq(game(refused), game(fresh), "a refused file changes nothing")
    expect_eq(refused["services"]["importUndoKept"], False, "nothing kept by a refusal")

    expect_eq(game(imported), game(exported), "the imported game is the exported one")
    expect_eq(imported["fields"]["GuiScript.label_Hint"]["text"],
              "Saved game imported. \"Undo import\" in the options brings back your previous game.",
              "the import's notice")
    expect_eq(imported["services"]["importUndoKept"], True, "the replaced game is kept")

    expect_eq(game(undone)["stationmultiplier"], 0, "undo: the empty game is back")
    expect_eq(game(undone)["stations"], game(fresh)["stations"], "undo: its stations")
    expect_eq(game(undone)["points"], game(fresh)["points"], "undo: its balance")
    expect_eq(undone["services"]["importUndoKept"], False, "undone once")
    expect_eq(undone["fields"]["GuiScript.label_Hint"]["text"],
              "Import undone: your previous game is back.", "the undo's notice")

    expect_eq(game(restarted), game(exported), "the imported game is on disk")
    bak = json.load(open(os.path.join(work, "c.bak")))["values"]
    expect_eq(bak["stationmultiplier"], {"i": 0}, "the replaced game is the store's last good copy")
for m in failures:
    print("FAIL: transfer: " + m, file=sys.stderr)
sys.exit(1 if failures else 0)
EOPY
then
    exit 1
fi
echo "ok: transfer"
