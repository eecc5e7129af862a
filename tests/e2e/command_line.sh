#!/usr/bin/env bash
# The command line: help and version exit 0, a bad option exits 2 with a message, an unknown scene
# exits non-zero with a message and no crash.
set -uo pipefail
game="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$game" --help >"$work/help" || fail "--help exited non-zero"
grep -q -- '--headless' "$work/help" || fail "--help does not list --headless"
grep -q 'Scenes: .*Privacy.*Title' "$work/help" || fail "--help does not list the scenes"
"$game" --version >"$work/version" || fail "--version exited non-zero"
tail -n 1 "$work/version" | grep -Eq '^[0-9]+\.[0-9]+\.[0-9]+$' || fail "--version's last line is not a version"

"$game" --no-such-option 2>"$work/bad"
[ $? -eq 2 ] || fail "a bad option did not exit 2"
[ -s "$work/bad" ] || fail "a bad option printed no message"

"$game" --headless --frames 5 --frames abc 2>"$work/badnumber"
[ $? -eq 2 ] || fail "a bad number did not exit 2"

"$game" --headless --frames 5 --scene NoSuchScene --data-dir "$work/d" --config-dir "$work/c" 2>"$work/noscene"
code=$?
[ $code -ne 0 ] && [ $code -lt 128 ] || fail "an unknown scene exited $code"
grep -q 'NoSuchScene' "$work/noscene" || fail "the message does not name the scene"
echo "ok"
