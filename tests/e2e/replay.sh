#!/usr/bin/env bash
# A recorded bot run replays, headless, to the same game events, with the frame times it holds; a
# recording of another version, a broken one, one past the bounds or a file that is not a regular
# file is refused at once with a message naming the file and the line.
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

# Frame times travel with the recording: the same input with longer frames is another game (had "dt"
# been ignored, the events would match the plain replay's, which match the recorded run's above).
sed 's/^{"frame":\([0-9]*\),/{"frame":\1,"dt":0.025,/' "$work/run.replay" >"$work/slow.replay"
grep -q '"dt":0.025' "$work/slow.replay" || fail "no frame line took a frame time"
# shellcheck disable=SC2046
"$game" --headless --replay "$work/slow.replay" --events "$work/slow-replayed" $(folders slow) \
    2>"$work/slow-replay.log" || fail "the replay with frame times exited $?"
! cmp -s "$work/replayed" "$work/slow-replayed" || fail "the recorded frame times were ignored"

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
# Refused at once, whatever the file holds: a link to /dev/zero is never read into memory, a FIFO
# without a writer never waits, and no frame count can run for ever, wrap or pile up open touches.
ln -s /dev/zero "$work/zero.replay"
mkfifo "$work/fifo.replay"
header=$(head -n 1 "$work/run.replay")
printf '%s\n{"end":18446744073709551615}\n' "$header" >"$work/endless.replay"
printf '%s\n{"frame":18446744073709551615}\n' "$header" >"$work/wrapping.replay"
{
    echo "$header"
    for i in $(seq 0 2999); do
        echo "{\"frame\":$i,\"events\":[{\"kind\":\"Touch\",\"id\":$i,\"position\":[1,1],\"phase\":\"Began\"}]}"
    done
} >"$work/touches.replay"
awk -v header="$header" 'BEGIN {
    printf "%s\n{\"frame\":0,\"events\":[", header
    for (i = 0; i < 100000; i++) printf "%s{\"kind\":\"Touch\",\"id\":%d,\"position\":[1,1],\"phase\":\"Began\"}", (i ? "," : ""), i
    print "]}"
}' >"$work/crowd.replay"
while IFS='|' read -r name message; do
    # shellcheck disable=SC2046
    timeout 60 "$game" --headless --replay "$work/$name.replay" $(folders "$name") 2>"$work/$name.log"
    code=$?
    [ $code -ne 0 ] && [ $code -lt 124 ] || fail "$name.replay exited $code"
    grep -qF -- "$name.replay$message" "$work/$name.log" || fail "$name.replay: $(cat "$work/$name.log")"
done <<'CASES'
zero|" is a device, not a regular file
fifo|" is a FIFO (named pipe), not a regular file
endless| at line 2, /end: "end" must be a whole number from 0 to 10368000
wrapping| at line 2, /frame: "frame" must be a whole number from 0 to 10367999
touches| at line 34: more than 32 touches at once
crowd| at line 2: a frame may have at most 65536 events, this one has 100000
CASES
echo "ok"
