#!/usr/bin/env bash
# Game data that would leave the game unplayable stops the real program at load: exit 1, and the
# message names the file and the place. The player's files are left alone.
set -uo pipefail
game="$1"
generated="$2"
assets="$(dirname "$0")/../../assets"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A fresh copy of the game's data, broken by the command given, then started from the beginning.
refused() {
    local name="$1" expected="$2"
    shift 2
    rm -rf "$work/assets" "$work/data" "$work/config"
    cp -r "$assets" "$work/assets"
    (cd "$work/assets" && eval "$@") || fail "$name: could not break the data"
    "$game" --headless --frames 600 --assets "$work/assets" --assets "$generated" \
        --data-dir "$work/data" --config-dir "$work/config" 2>"$work/$name.log"
    local status=$?
    [ "$status" -eq 1 ] || fail "$name: exit $status, not 1: $(tail -3 "$work/$name.log")"
    grep -qF "$expected" "$work/$name.log" || fail "$name: no \"$expected\" in: $(tail -3 "$work/$name.log")"
    [ ! -e "$work/data/saveDataZelk.json" ] || fail "$name: a save was written"
}

refused no_input_map "input.json: missing from every asset folder" rm input.json
refused no_sign_in_screen "templates: no template named \"SignInScreen\"" rm templates/services/SignInScreen.json
refused every_boss_disabled "tables/BossData.json at /data: needs a boss that is neither disabled nor special" \
    "sed -i 's/\"m_disabled\": false/\"m_disabled\": true/' tables/BossData.json"
refused title_music_missing "scenes/Title.json at /objects/2/children/2/components/1/m_bgmName" \
    "sed -i '/\"m_name\": \"Title\"/d' tables/BGMData.json"
refused atlas_outside "at /image: \"/etc/hostname\" must be a path relative to" \
    "mkdir -p atlases && printf '{\"image\": \"/etc/hostname\", \"frames\": {}}' >atlases/x.json"

# The game's own data still plays.
"$game" --headless --stage 0 --autoplay --frames 3000 --data-dir "$work/data" --config-dir "$work/config" \
    2>"$work/real.log" || fail "the real data did not play: $(tail -3 "$work/real.log")"
echo "ok"
