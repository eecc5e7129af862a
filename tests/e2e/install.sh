#!/usr/bin/env bash
# cmake --install puts the game, its data, the desktop entry, the icons and the AppStream metainfo in
# the standard places; both desktop files validate; the installed game starts from its own data.
set -uo pipefail
build="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || fail "install failed: $(tail -5 "$work/install.log")"
app=org.dreamarena.DreamArena
for file in bin/dreamarena share/applications/$app.desktop share/metainfo/$app.metainfo.xml \
    share/dreamarena/assets/input.json share/dreamarena/generated/atlases/game.png; do
    [ -e "$prefix/$file" ] || fail "not installed: $file"
done
for size in 16 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/dreamarena.png"
    [ -f "$icon" ] || fail "no ${size}x${size} icon"
    head -c 24 "$icon" | od -An -tx1 | tr -d ' \n' | grep -q "^89504e47.*0000$(printf '%04x' "$size")0000$(printf '%04x' "$size")$" ||
        fail "the ${size}x${size} icon is not a PNG of that size"
done
desktop-file-validate "$prefix/share/applications/$app.desktop" || fail "the desktop entry does not validate"
appstreamcli validate --no-net "$prefix/share/metainfo/$app.metainfo.xml" >"$work/appstream.log" 2>&1 ||
    fail "the metainfo does not validate: $(cat "$work/appstream.log")"
grep -q "^Icon=dreamarena$" "$prefix/share/applications/$app.desktop" || fail "the entry names another icon"

"$prefix/bin/dreamarena" --headless --scene Dream_0 --frames 30 --data-dir "$work/data" --config-dir "$work/config" \
    2>"$work/run.log" || fail "the installed game did not run: $(tail -5 "$work/run.log")"
grep -q "Game data read from $prefix/share/dreamarena/assets" "$work/run.log" ||
    fail "the installed game did not read its installed data: $(grep 'Game data' "$work/run.log")"
echo "ok"
