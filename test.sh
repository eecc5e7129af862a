#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine (missing packages only), builds the test configuration
# (sanitizers on, warnings are errors) and runs every test; the whole tree must be formatted as
# .clang-format says. The game is also built as ./play.sh builds it: an optimised link finds a
# template used where its definition is not included, which the debug build hides. Then the browser
# build is made and played in headless Chromium (scripts/web-test).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup
scripts/check-format
scripts/build ci
scripts/build release dreamarena
ctest --preset ci --parallel "$(nproc)"
scripts/web-test
