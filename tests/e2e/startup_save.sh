#!/usr/bin/env bash
# First start writes the save file as described; a second start leaves it byte for byte the same; a
# broken save is kept aside and replaced by a fresh one.
set -euo pipefail
game="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

run() { "$game" --headless --scene StartUp --frames 30 --data-dir "$work/data" --config-dir "$work/config" "$@"; }

run --events "$work/events.jsonl" 2>"$work/log1" || fail "first run exited non-zero: $(cat "$work/log1")"
save="$work/data/saveDataZelk.json"
[ -f "$save" ] || fail "no save file after the first start"
version=$("$game" --version | tail -n 1)
expected="{\"m_saveVersion\":\"$version\",\"m_boxesCollected\":0,\"m_unlockedWeapons\":[\"Weapon_Pistol\"],\"m_unlockedStages\":[0],\"m_stageRecords\":[{\"m_name\":\"Dream Garden\",\"m_hiScore\":0,\"m_hiScoreHard\":0},{\"m_name\":\"Night Market\",\"m_hiScore\":0,\"m_hiScoreHard\":0},{\"m_name\":\"Sky Palace\",\"m_hiScore\":0,\"m_hiScoreHard\":0}]}"
[ "$(cat "$save")" = "$expected" ] || fail "first-start save differs: $(cat "$save")"
grep -q '"event":"save_written"' "$work/events.jsonl" || fail "no save_written event"
grep -q '"event":"scene_loaded","scene":"StartUp"' "$work/events.jsonl" || fail "no scene_loaded event"

cp "$save" "$work/first.json"
run 2>"$work/log2" || fail "second run exited non-zero"
cmp -s "$save" "$work/first.json" || fail "second start changed the save file"

printf '{"m_saveVersion":"%s","m_boxesCollected":4' "$version" >"$save"
run 2>"$work/log3" || fail "run with a broken save exited non-zero"
kept=$(ls "$work/data" | grep -c '^saveDataZelk.json.corrupt-' || true)
[ "$kept" = 1 ] || fail "the broken save was not kept aside: $(ls "$work/data")"
grep -q 'saveDataZelk.json.corrupt-' "$work/log3" || fail "the log does not name the kept file"
[ "$(cat "$save")" = "$expected" ] || fail "the broken save was not replaced by a fresh one"
echo "ok"
