#!/usr/bin/env bash
# The bot plays "Dream_0" headless: it collects boxes, is hit, and the events are written one JSON
# object per line; the same seed gives the same run.
set -uo pipefail
game="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

run() {
    "$game" --headless --scene Dream_0 --autoplay --seed 1 --frames 6000 --events "$work/$1" \
        --data-dir "$work/data-$1" --config-dir "$work/config-$1" 2>"$work/$1.log" || fail "the run exited $?"
}
run first
run second

count() { grep -c "\"event\":\"$1\"" "$work/first"; }
[ "$(count box_collected)" -ge 3 ] || fail "fewer than 3 boxes collected"
[ "$(count player_hit)" -ge 1 ] || fail "the player was never hit"
grep -q '"event":"scene_loaded","scene":"Dream_0"' "$work/first" || fail "the stage was not loaded"
while IFS= read -r line; do
    [[ "$line" =~ ^\{\"t\":[0-9.]+,\"event\":\"[a-z_]+\" ]] || fail "not an event line: $line"
done <"$work/first"
cmp -s "$work/first" "$work/second" || fail "two runs with the same seed differ"
echo "ok"
