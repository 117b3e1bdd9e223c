"""Helpers for the end-to-end checks: the states a vantorum-sim run printed, and
assertions that say what went wrong."""

import json
import sys

failures = []


def states():
    """Every `state` line of the output on standard input, in order."""
    out = []
    for number, line in enumerate(sys.stdin, 1):
        line = line.strip()
        if line.startswith("error:"):
            fail("line %d of the output: %s" % (number, line))
        elif line.startswith("{"):
            out.append(json.loads(line))
    return out


def fail(message):
    failures.append(message)


def expect(condition, message):
    if not condition:
        fail(message)


def expect_eq(actual, wanted, what):
    if actual != wanted:
        fail("%s: wanted %r, got %r" % (what, wanted, actual))


def field(state, key):
    return state["fields"].get(key, {})


def shown(state, key):
    return field(state, key).get("shown", False)


def station(state, unique_id):
    for s in state["stations"]:
        if s["UniqueID"] == unique_id:
            return s
    raise KeyError(unique_id)


def finish(count_wanted, got):
    if len(got) != count_wanted:
        fail("wanted %d states, got %d" % (count_wanted, len(got)))
    for f in failures:
        print("check failed: " + f, file=sys.stderr)
    sys.exit(1 if failures else 0)
