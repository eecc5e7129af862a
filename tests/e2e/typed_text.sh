#!/usr/bin/env bash
# Typed text through the real program: a script whose text is not UTF-8 is refused naming its line;
# a name with accents and Chinese typed into the first start's sign-in is remembered, and the
# recording of that start ends with its end line and replays to the same events.
set -uo pipefail
game="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

printf '5 key Return\n300 text Ann\xe9\n302 key Return\n' >"$work/latin1.txt"
"$game" --headless --frames 480 --data-dir "$work/data-latin1" --config-dir "$work/config-latin1" \
    --input "$work/latin1.txt" 2>"$work/latin1.log"
code=$?
[ $code -ne 0 ] && [ $code -lt 128 ] || fail "a script with Latin-1 text exited $code"
grep -qF "latin1.txt line 2: the text is not valid UTF-8" "$work/latin1.log" || fail "no message: $(cat "$work/latin1.log")"
[ ! -e "$work/data-latin1/profile.json" ] || fail "a refused script signed in"

cat >"$work/first.txt" <<'INPUT'
5 key Return
300 text Zoë 玩家
302 key Return
INPUT
"$game" --headless --frames 480 --data-dir "$work/data" --config-dir "$work/config" --input "$work/first.txt" \
    --record "$work/first.replay" --events "$work/recorded" 2>"$work/first.log" \
    || fail "the first start exited $?: $(cat "$work/first.log")"
grep -qF '"name": "Zoë 玩家"' "$work/data/profile.json" || fail "the name was not remembered: $(cat "$work/data/profile.json")"
tail -n 1 "$work/first.replay" | grep -q '"end":480' || fail "the recording has no end line"
grep -qF '"text":"Zoë 玩家"' "$work/first.replay" || fail "the recording lacks the typed text"
"$game" --headless --replay "$work/first.replay" --data-dir "$work/data-replayed" \
    --config-dir "$work/config-replayed" --events "$work/replayed" 2>"$work/replay.log" \
    || fail "the replay exited $?: $(cat "$work/replay.log")"
cmp -s "$work/recorded" "$work/replayed" || fail "the replay's events differ: $(diff "$work/recorded" "$work/replayed" | head -n 4)"
echo "ok"
