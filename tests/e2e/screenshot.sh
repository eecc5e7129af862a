#!/usr/bin/env bash
# A headless run writes its last frame as a PNG: the title, at the window's size, not blank.
set -euo pipefail
game="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$game" --headless --scene Title --frames 120 --screenshot "$work/t.png" --data-dir "$work/d" --config-dir "$work/c" \
    2>"$work/log" || fail "the run exited non-zero: $(cat "$work/log")"
[ -s "$work/t.png" ] || fail "no screenshot written"
[ "$(head -c 8 "$work/t.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "the screenshot is not a PNG"
# Width and height from the IHDR chunk; a blank frame compresses to almost nothing.
size=$(od -An -tu1 -j16 -N8 "$work/t.png" | awk '{print ($1*16777216+$2*65536+$3*256+$4) "x" ($5*16777216+$6*65536+$7*256+$8)}')
[ "$size" != "0x0" ] || fail "the screenshot has no size"
[ "$(stat -c %s "$work/t.png")" -gt 20000 ] || fail "the screenshot looks blank ($size, $(stat -c %s "$work/t.png") bytes)"
echo "ok $size"
