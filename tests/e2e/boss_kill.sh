#!/usr/bin/env bash
# The bot plays the last stage headless: a boss comes with its name, level and health, is killed and
# the level advances (the bot wins most runs too, but how soon depends on the whole game's tuning).
# The run ends with the first kill; --frames only bounds a run in which none comes.
set -uo pipefail
game="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$game" --headless --stage 2 --autoplay --seed 1 --frames 30000 --events "$work/events" --until-event boss_killed \
    --data-dir "$work/data" --config-dir "$work/config" 2>"$work/log" || fail "the run exited $?"
for event in boss_spawned boss_killed level_reached; do
    grep -q "\"event\":\"$event\"" "$work/events" || fail "no $event event"
done
grep -q '"event":"boss_spawned","boss":"[A-Za-z]*","level":[0-9]*,"health":[0-9]*' "$work/events" ||
    fail "boss_spawned lacks its boss, level or health"
# The kill and the level it opens are the run's last frame.
killed=$(grep -m1 '"event":"boss_killed"' "$work/events" | sed 's/^{"t":\([0-9.]*\),.*/\1/')
last=$(tail -n1 "$work/events" | sed 's/^{"t":\([0-9.]*\),.*/\1/')
[ "$killed" = "$last" ] || fail "the run went on after the kill at $killed (last event at $last)"
[ "$(grep -c '"event":"boss_killed"' "$work/events")" = 1 ] || fail "more than one boss_killed"
echo "ok"
