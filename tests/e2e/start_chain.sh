#!/usr/bin/env bash
# The default start through the player's input path: a fresh config folder shows the consent panel;
# agreeing (Enter on the selected Agree) reaches the logo, the sign-in screen (a name typed, Enter)
# and the title; the next start goes straight through to the title; declining quits with "privacy"
# unset; link.xml is written once; no registration value appears in the log.
set -uo pipefail
game="$1"
registration="$(dirname "$0")/../../assets/services/StoreRegistration.json"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

run() { "$game" --headless --data-dir "$work/data" --config-dir "$work/config" "$@"; }
scenes() { grep -o '"event":"scene_loaded","scene":"[^"]*"' "$1" | sed 's/.*"scene":"//; s/"$//' | tr '\n' ' '; }

# Declining: the game quits by itself, well before the frame limit, and stores no consent.
printf '5 key Right\n8 key Return\n' >"$work/decline.txt"
run --frames 600 --input "$work/decline.txt" --events "$work/decline.jsonl" 2>"$work/decline.log" \
    || fail "declining exited non-zero: $(cat "$work/decline.log")"
grep -q '"event":"consent","agreed":false' "$work/decline.jsonl" || fail "no consent event with agreed false"
[ "$(scenes "$work/decline.jsonl")" = "Privacy " ] || fail "declining went on: $(scenes "$work/decline.jsonl")"
! grep -q '"privacy"' "$work/config/"*.json 2>/dev/null || fail "declining stored a consent"

# First start: consent, logo, sign-in, title.
cat >"$work/first.txt" <<'INPUT'
# Agree is selected: Enter agrees.
5 key Return
# The sign-in screen is up about a second after the start-up scene.
300 text Anna
302 key Return
INPUT
run --frames 480 --input "$work/first.txt" --events "$work/first.jsonl" --log "$work/first.log" 2>/dev/null \
    || fail "the first start exited non-zero: $(cat "$work/first.log")"
[ "$(scenes "$work/first.jsonl")" = "Privacy Brand StartUp Title " ] || fail "first start went: $(scenes "$work/first.jsonl")"
grep -q '"event":"consent","agreed":true' "$work/first.jsonl" || fail "no consent event with agreed true"
grep -q '"event":"login","kind":"fresh"' "$work/first.jsonl" || fail "no fresh login event"
grep -q '"privacy": *1' "$work/config/"*.json || fail "the consent is not in the stored preferences"
grep -q '"name": *"Anna"' "$work/data/profile.json" || fail "the sign-in was not remembered"
[ -f "$work/data/link.xml" ] || fail "no link.xml"
grep -q 'One More Try!' "$work/data/link.xml" || fail "link.xml lacks its message"

# Next start: no panel, no sign-in, straight to the title; link.xml left as it is.
echo "kept" >"$work/data/link.xml"
run --frames 360 --events "$work/second.jsonl" --log "$work/second.log" 2>/dev/null \
    || fail "the second start exited non-zero: $(cat "$work/second.log")"
[ "$(scenes "$work/second.jsonl")" = "Privacy Brand StartUp Title " ] || fail "second start went: $(scenes "$work/second.jsonl")"
grep -q '"event":"login","kind":"remembered"' "$work/second.jsonl" || fail "no remembered login event"
! grep -q '"event":"consent"' "$work/second.jsonl" || fail "the consent was asked again"
[ "$(cat "$work/data/link.xml")" = "kept" ] || fail "link.xml was overwritten"

# No registration value in any log.
for value in $(grep -o '"[A-Za-z]*": *"[^"]*"' "$registration" | grep -v '_comment' | sed 's/^"[A-Za-z]*": *"//; s/"$//'); do
    for log in "$work/first.log" "$work/second.log" "$work/decline.log"; do
        ! grep -qF -- "$value" "$log" || fail "a registration value appears in $(basename "$log")"
    done
done
echo "ok"
