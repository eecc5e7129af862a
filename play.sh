#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine (missing packages only), builds the game and its data (no tests or
# benchmarks) and plays it.
# Any options are passed to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup
scripts/build release dreamarena
exec build/release/app/dreamarena "$@"
