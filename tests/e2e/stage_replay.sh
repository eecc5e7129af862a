#!/usr/bin/env bash
# A run played in a stage is recorded into the player's replay store and plays back, from its file
# alone on a fresh data folder, to the same events, between replay_started and replay_ended; watching
# writes nothing into the watcher's folders; a recording of another version or a broken one is refused
# with a message naming the file.
set -uo pipefail
game="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$game" --headless --stage 1 --autoplay --seed 4 --frames 2400 --events "$work/played" \
    --data-dir "$work/data" --config-dir "$work/config" 2>"$work/play.log" || fail "the played run exited $?"
recording="$work/data/replays/run-1.replay"
[ -f "$recording" ] || fail "the run was not recorded: $(ls -R "$work/data")"
grep -q '"number": 1' "$work/data/replays/replays.json" || fail "the store's list does not hold the run"
tail -n 1 "$recording" | grep -q '"end":' || fail "the recording was not closed when the stage was left"

cp "$recording" "$work/shared.replay"
"$game" --headless --replay "$work/shared.replay" --events "$work/watched" --data-dir "$work/fresh-data" \
    --config-dir "$work/fresh-config" 2>"$work/watch.log" || fail "the replay exited $?: $(tail -n 3 "$work/watch.log")"
grep -q '"event":"replay_started"' "$work/watched" || fail "no replay_started"
tail -n 1 "$work/watched" | grep -q '"event":"replay_ended","frames":' || fail "no replay_ended with frames at the end"
# The stage's events, without the window's: the same in both.
sed -n '/"scene":"Dream_1"/,$p' "$work/played" | grep -v '"event":"window"' >"$work/played.stage"
sed -n '/"event":"replay_started"/,/"event":"replay_ended"/p' "$work/watched" | grep -v '"event":"replay_\|"event":"window"' \
    >"$work/watched.stage"
[ "$(wc -l <"$work/played.stage")" -gt 3 ] || fail "the played stage told too little"
cmp -s "$work/played.stage" "$work/watched.stage" || fail "the watched run differs: $(diff "$work/played.stage" "$work/watched.stage" | head -n 4)"
[ ! -e "$work/fresh-data/replays" ] || fail "watching recorded itself into the store"

sed '1s/"version":"[^"]*"/"version":"0.0.0-other"/' "$recording" >"$work/other.replay"
"$game" --headless --replay "$work/other.replay" --data-dir "$work/d2" --config-dir "$work/c2" 2>"$work/other.log"
code=$?
[ $code -ne 0 ] && [ $code -lt 128 ] || fail "a replay of another version exited $code"
grep -q 'other.replay cannot be played: it was recorded by version 0.0.0-other' "$work/other.log" \
    || fail "no message for another version: $(cat "$work/other.log")"

# A cut that ends inside the first line (the start of the stage).
head -c 2000 "$recording" >"$work/cut.replay"
"$game" --headless --replay "$work/cut.replay" --data-dir "$work/d3" --config-dir "$work/c3" 2>"$work/cut.log"
code=$?
[ $code -ne 0 ] && [ $code -lt 128 ] || fail "a broken replay exited $code"
grep -q 'cut.replay' "$work/cut.log" || fail "the message does not name the file: $(cat "$work/cut.log")"
echo "stage replay: ok"
