#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine (missing packages only), builds the test configuration
# (sanitizers on, warnings are errors) and runs every test; the whole tree must be formatted as
# .clang-format says.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup
scripts/check-format
scripts/build ci
ctest --preset ci --parallel "$(nproc)"
