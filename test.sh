#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine (missing packages only), builds the test configuration
# (sanitizers on, warnings are errors) and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup
scripts/build ci
ctest --preset ci --parallel "$(nproc)"
