#!/usr/bin/env bash
# A daily play-time limit holds however the game is started: with today's time used up, --scene and
# --stage runs say so and end; a play-time record that cannot be read counts today as used up and is
# left as it is.
set -uo pipefail
game="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$work/data" "$work/config"
printf '{"dailyPlayMinutes": 1}\n' >"$work/config/preferences.json"
run() { "$game" --headless --data-dir "$work/data" --config-dir "$work/config" --frames 1200 "$@"; }

printf '{"day": "%s", "seconds": 60}\n' "$(date +%F)" >"$work/data/playtime.json"
for start in "--scene Dream_0" "--stage 0" "--scene Title"; do
    # shellcheck disable=SC2086
    run $start --log "$work/run.log" 2>/dev/null || fail "$start exited non-zero: $(tail -3 "$work/run.log")"
    grep -q "The play time for today is used up; the game ends" "$work/run.log" ||
        fail "$start played on with today's time used up"
done

rm "$work/data/playtime.json"
mkdir "$work/data/playtime.json"
run --scene Dream_0 --log "$work/folder.log" 2>/dev/null || fail "the run exited non-zero: $(tail -3 "$work/folder.log")"
grep -q "playtime.json cannot be read (a folder, not a file)" "$work/folder.log" || fail "the log does not name the record"
grep -q "cannot be read and counts as used up; the game ends" "$work/folder.log" || fail "the day did not count as used up"
[ -d "$work/data/playtime.json" ] && [ -z "$(ls -A "$work/data/playtime.json")" ] || fail "the record was touched"
echo "ok"
