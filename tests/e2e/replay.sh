#!/usr/bin/env bash
# A recorded bot run replays, headless, to the same game events; a recording of another version or a
# broken one is refused with a message.
set -uo pipefail
game="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
folders() { echo --data-dir "$work/data-$1" --config-dir "$work/config-$1"; }

# shellcheck disable=SC2046
"$game" --headless --scene Dream_0 --autoplay --seed 5 --frames 3000 --record "$work/run.replay" \
    --events "$work/recorded" $(folders recorded) 2>"$work/record.log" || fail "the recorded run exited $?"
grep -q '"event":"box_collected"' "$work/recorded" || fail "the recorded run collected no box"
head -n 1 "$work/run.replay" | grep -q '"seed":5' || fail "the recording does not carry the seed"
tail -n 1 "$work/run.replay" | grep -q '"end":3000' || fail "the recording does not end at frame 3000"

# shellcheck disable=SC2046
"$game" --headless --replay "$work/run.replay" --events "$work/replayed" $(folders replayed) \
    2>"$work/replay.log" || fail "the replay exited $?"
cmp -s "$work/recorded" "$work/replayed" || fail "the replay's events differ: $(diff "$work/recorded" "$work/replayed" | head -n 4)"

# A hard run replays hard: the difficulty travels with the recording.
# shellcheck disable=SC2046
"$game" --headless --scene Dream_0 --hard --autoplay --seed 6 --frames 1500 --record "$work/hard.replay" \
    --events "$work/hard-recorded" $(folders hard-recorded) 2>"$work/hard-record.log" || fail "the hard run exited $?"
head -n 1 "$work/hard.replay" | grep -q '"hard":true' || fail "the recording does not say the run is hard"
grep -q '"hard":true' "$work/hard-recorded" || fail "the recorded run was not hard"
# shellcheck disable=SC2046
"$game" --headless --replay "$work/hard.replay" --events "$work/hard-replayed" $(folders hard-replayed) \
    2>"$work/hard-replay.log" || fail "the hard replay exited $?"
cmp -s "$work/hard-recorded" "$work/hard-replayed" || fail "the hard replay's events differ: $(diff "$work/hard-recorded" "$work/hard-replayed" | head -n 4)"

sed '1s/"version":"[^"]*"/"version":"0.0.0-other"/' "$work/run.replay" >"$work/other.replay"
# shellcheck disable=SC2046
"$game" --headless --replay "$work/other.replay" $(folders other) 2>"$work/other.log"
code=$?
[ $code -ne 0 ] && [ $code -lt 128 ] || fail "a replay of another version exited $code"
grep -q 'recorded by version 0.0.0-other' "$work/other.log" || fail "no message for another version"

head -c 300 "$work/run.replay" >"$work/broken.replay"
# shellcheck disable=SC2046
"$game" --headless --replay "$work/broken.replay" $(folders broken) 2>"$work/broken.log"
code=$?
[ $code -ne 0 ] && [ $code -lt 128 ] || fail "a broken replay exited $code"
grep -Eq 'broken.replay at line [0-9]+: not a JSON object' "$work/broken.log" || fail "the message does not name the line: $(cat "$work/broken.log")"
echo "ok"
