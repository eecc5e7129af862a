#!/usr/bin/env bash
# The front end through the player's input path, from the title: the stage menu, hard, the stage
# (its scene_loaded names the stage and the difficulty), the pause, the settings (the music turned
# down and saved on the way out), back to the title and the weapon menu; the setting survives the
# next start.
set -uo pipefail
game="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

run() { "$game" --headless --scene Title --data-dir "$work/data" --config-dir "$work/config" "$@"; }
scenes() { grep -o '"event":"scene_loaded","scene":"[^"]*"' "$1" | sed 's/.*"scene":"//; s/"$//' | tr '\n' ' '; }

cat >"$work/input.txt" <<'INPUT'
# The title's entry transition is over after half a second. Play opens the stage menu.
40 key Return
45 key Down
50 key Return
55 key Up
60 key Return
# In the stage: pause, its settings, the music slider chosen and turned down one step, leave them
# (they are saved), to the title.
170 key Escape
175 key Down
180 key Return
184 key Return
187 key Left
190 key Escape
195 key Down
200 key Return
# Back on the title: the weapon menu.
300 key Down
305 key Return
INPUT
run --frames 330 --input "$work/input.txt" --events "$work/events.jsonl" --log "$work/run.log" \
    --screenshot "$work/weapons.png" 2>/dev/null || fail "the run exited non-zero: $(cat "$work/run.log")"
[ "$(scenes "$work/events.jsonl")" = "StartUp Title Dream_0 Title " ] || fail "the run went: $(scenes "$work/events.jsonl")"
grep -q '"scene":"Dream_0","stage":0,"hard":true' "$work/events.jsonl" || fail "the stage did not start in hard mode"
grep -q '"event":"settings_saved".*"bgmVolume":0.4' "$work/events.jsonl" || fail "no settings_saved with the music at 0.4"
[ -s "$work/weapons.png" ] || fail "no screenshot"

# The next start loads the saved music volume: the stored preferences hold it.
grep -q '"bgmVolume": *0.4' "$work/config/"*.json || fail "the music volume was not stored: $(cat "$work/config/"*.json)"
echo "ok"
