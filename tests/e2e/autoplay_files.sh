#!/usr/bin/env bash
# The bot plays without --data-dir and --config-dir: it keeps its files in a temporary folder that it
# names and removes, and the player's own save and settings stay byte for byte as they were.
set -uo pipefail
game="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

export XDG_DATA_HOME="$work/share" XDG_CONFIG_HOME="$work/config" TMPDIR="$work/tmp"
mkdir -p "$XDG_DATA_HOME/dreamarena" "$XDG_CONFIG_HOME" "$TMPDIR"
"$game" --headless --scene StartUp --frames 5 2>"$work/setup.log" || fail "setting up the player's files failed"
save="$XDG_DATA_HOME/dreamarena/saveDataZelk.json"
[ -f "$save" ] || fail "no save was written for the player"
cp -a "$XDG_DATA_HOME" "$work/share-before"
cp -a "$XDG_CONFIG_HOME" "$work/config-before"

"$game" --headless --scene Dream_0 --autoplay --seed 3 --frames 3000 --events "$work/events" 2>"$work/run.log" ||
    fail "the bot's run exited $?: $(tail -5 "$work/run.log")"
grep -q '"event":"box_collected"' "$work/events" || fail "the bot collected nothing, so the check proves little"
grep -q "Autoplay keeps its save in $TMPDIR/dreamarena-autoplay-" "$work/run.log" || fail "the log does not say where"
diff -r "$work/share-before" "$XDG_DATA_HOME" || fail "the player's data folder changed"
diff -r "$work/config-before" "$XDG_CONFIG_HOME" || fail "the player's settings changed"
[ -z "$(ls -A "$TMPDIR")" ] || fail "the temporary folder was left behind: $(ls "$TMPDIR")"
echo "ok"
