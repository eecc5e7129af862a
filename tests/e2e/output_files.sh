#!/usr/bin/env bash
# The output options (--log, --events, --record, --screenshot) never destroy a file. One that names the
# save, the preferences, the profile, the play-time record, an input or another output is refused with
# exit 2 naming both, and every such file stays byte for byte as it was; a FIFO or a device is refused
# at once instead of blocking (/dev/null takes the streams); a missing folder exits 2 before anything
# runs; a write that fails is said and exits non-zero, and leaves no part of a picture behind.
set -uo pipefail
game=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

d="$work/d"
c="$work/c"
mkdir -p "$d" "$c" "$work/other"
version=$("$game" --version | tail -n 1)
printf '{"m_saveVersion":"%s","m_boxesCollected":500,"m_unlockedWeapons":["Weapon_Pistol"],"m_unlockedStages":[0],"m_stageRecords":[]}' \
    "$version" >"$d/saveDataZelk.json"
printf '{"openId":"local-1","name":"Ana"}' >"$d/profile.json"
printf '{"day":"2027-01-01","seconds":60}' >"$d/playtime.json"
printf '{"sfxVolume":0.5}' >"$c/preferences.json"
"$game" --headless --scene Title --frames 10 --record "$work/mine.rec" --data-dir "$work/other/d" \
    --config-dir "$work/other/c" 2>"$work/record.log" || fail "the recording run exited $?: $(cat "$work/record.log")"
printf '1 key Return\n' >"$work/script.txt"
printf -- '-5 key W\n' >"$work/negative.txt"
mkfifo "$work/fifo"
ln -s "$d/saveDataZelk.json" "$work/save-link"
ln "$d/saveDataZelk.json" "$work/save-hard"
kept() { sha256sum "$d"/* "$c"/* "$work/mine.rec" "$work/script.txt"; }
kept >"$work/before"

# Each row: the exit code, a part of the message, the arguments after "--headless --frames 5".
rows=(
    "2|is the same file as the save file|--data-dir $d --config-dir $c --events $d/saveDataZelk.json"
    "2|is the same file as the preferences|--data-dir $d --config-dir $c --log $c/preferences.json"
    "2|is the same file as the sign-in profile|--data-dir $d --config-dir $c --record $d/profile.json"
    "2|is the same file as the play-time record|--data-dir $d --config-dir $c --screenshot $d/playtime.json"
    "2|is the same file as the save file|--data-dir $d --config-dir $c --events $work/save-link"
    "2|is the same file as the save file|--data-dir $d --config-dir $c --log $work/save-hard"
    "2|is the same file as the save file|--data-dir $d --config-dir $c --events $work/other/../d/saveDataZelk.json"
    "2|is the same file as --replay|--replay $work/mine.rec --events $work/mine.rec"
    "2|is the same file as --replay|--replay $work/mine.rec --log $work/mine.rec"
    "2|is the same file as --input|--input $work/script.txt --screenshot $work/script.txt"
    "2|--record \"$work/out.rec\" is the same file as --events|--record $work/out.rec --events $work/out.rec"
    "2|a device, not a regular file|--events /dev/full"
    "2|a device, not a regular file|--screenshot /dev/null"
    "2|a FIFO (named pipe), not a regular file|--log $work/fifo"
    "2|a FIFO (named pipe), not a regular file|--record $work/fifo"
    "2|a FIFO (named pipe), not a regular file|--events $work/fifo"
    "2|a folder, not a file|--log $work/other"
    "2|the folder no/such does not exist|--log no/such/x.log"
    "2|the folder no/such does not exist|--events no/such/x.jsonl"
    "2|\"/dev/zero\" is a device, not a regular file|--font /dev/zero"
    "2|\"/dev/zero\" is a device, not a regular file|--input /dev/zero"
    "2|excludes|--replay $work/mine.rec --stage 1"
    "1|line 1: \"-5\" is not a frame number|--input $work/negative.txt"
    "0||--data-dir $work/null/d --config-dir $work/null/c --log /dev/null --events /dev/null --record /dev/null"
)
for row in "${rows[@]}"; do
    IFS='|' read -r expected message arguments <<<"$row"
    read -r -a words <<<"$arguments"
    # A FIFO must be refused at once: a run that waits for a reader is cut off here.
    (cd "$work" && timeout 60 "$game" --headless --frames 5 "${words[@]}") >"$work/out" 2>&1
    code=$?
    [ "$code" -ne 124 ] || fail "$arguments: blocked"
    [ "$code" -eq "$expected" ] || fail "$arguments: exited $code, not $expected: $(cat "$work/out")"
    grep -qF -- "$message" "$work/out" || fail "$arguments: the message does not say \"$message\": $(cat "$work/out")"
    kept | cmp -s - "$work/before" || fail "$arguments: a player's file changed"
done
[ ! -e "$work/out.rec" ] || fail "a refused run made its output"

# A picture too large to be written (a file size limit, as a full disk would stop it) fails the run,
# is never said to be written, and leaves no part of a file.
mkdir -p "$work/shots"
(
    trap '' XFSZ
    ulimit -f 16
    exec "$game" --headless --scene Title --frames 30 --screenshot "$work/shots/t.png" \
        --data-dir "$work/limit/d" --config-dir "$work/limit/c"
) 2>"$work/limit.log"
code=$?
[ "$code" -eq 1 ] || fail "a screenshot over the size limit exited $code: $(cat "$work/limit.log")"
grep -q 'Cannot write the screenshot' "$work/limit.log" || fail "the failed screenshot is not said: $(cat "$work/limit.log")"
! grep -q 'Screenshot written' "$work/limit.log" || fail "a failed screenshot was said to be written"
[ -z "$(ls -A "$work/shots")" ] || fail "a failed screenshot left $(ls -A "$work/shots")"

# A full filesystem, where this machine lets a user mount one in a namespace of its own.
if ! unshare -rm true 2>/dev/null; then
    echo "ok (full-filesystem rows skipped: no unprivileged mount namespace here)"
    exit 0
fi
mkdir -p "$work/full"
# full_run NAME ARGS...: the game with ARGS while $work/full is a full filesystem; leaves NAME.code,
# NAME.log and NAME.list (what the full filesystem holds afterwards) in $work.
full_run() {
    unshare -rm bash -c '
        full="$1"; name="$2"; shift 2
        mount -t tmpfs -o size=256k tmpfs "$full" || exit 1
        dd if=/dev/zero of="$full/filler" bs=4096 >/dev/null 2>&1
        "$@" 2>"$full/../$name.log"
        echo $? >"$full/../$name.code"
        ls -A "$full" >"$full/../$name.list"
    ' _ "$work/full" "$@" || fail "$1: the full filesystem could not be made"
}
full=(--headless --scene Title --frames 30 --data-dir "$work/full-data/d" --config-dir "$work/full-data/c")
full_run events "$game" "${full[@]}" --events "$work/full/e.jsonl"
full_run log "$game" "${full[@]}" --log "$work/full/g.log"
full_run record "$game" "${full[@]}" --record "$work/full/r.rec"
full_run shot "$game" "${full[@]}" --screenshot "$work/full/s.png"
for name in events log record shot; do
    [ "$(cat "$work/$name.code")" -ne 0 ] || fail "$name on a full filesystem exited 0: $(cat "$work/$name.log")"
    grep -q 'No space left on device' "$work/$name.log" || fail "$name: the full disk is not said: $(cat "$work/$name.log")"
done
! grep -q 'Screenshot written' "$work/shot.log" || fail "a screenshot on a full disk was said to be written"
[ "$(cat "$work/shot.list")" = "filler" ] || fail "a screenshot on a full disk left $(cat "$work/shot.list")"
echo "ok"
