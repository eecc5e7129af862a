#!/usr/bin/env bash
# The suite registration: every kind of line GoogleTest lists (plain, table and typed suites, disabled
# cases and suites, values that hold CMake's list characters) gives one ctest test per suite with the
# right filter, and a listing that fails or holds a stray line stops the build with a message.
set -uo pipefail
cmake_command="$1"
ctest_command="$2"
script="$(dirname "$0")/WriteTestSuites.cmake"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A stand-in for a test executable: prints the listing it is given, or fails.
fake() {
    printf '#!/bin/sh\n[ "$1" = --gtest_list_tests ] || exit 3\ncat <<"LISTING"\n%s\nLISTING\nexit %s\n' "$1" "$2" \
        >"$work/tests"
    chmod +x "$work/tests"
}
# Whether the script's messages say this; CMake wraps them at its line width.
said() { tr -s ' \n' '  ' <"$work/out" | grep -qF -- "$1"; }
write() {
    "$cmake_command" -D EXECUTABLE="$work/tests" -D WORKING_DIRECTORY="$work" -D OUTPUT="$work/suites.cmake" \
        -P "$script" >"$work/out" 2>&1
}

fake 'Running main() from ./googletest/src/gtest_main.cc
Plain.
  First
  Second
Tables/Param.
  Case/0  # GetParam() = "[1; 2]"
  Case/1  # GetParam() = ]
Typed/0.  # TypeParam = std::map<int, int>
  Works
Off.
  DISABLED_Only
DISABLED_Suite.
  Case
Plain2.
  Mixed
  DISABLED_Skipped' 0
write || fail "a good listing was refused: $(cat "$work/out")"
mkdir "$work/ctest"
echo "include(\"$work/suites.cmake\")" >"$work/ctest/CTestTestfile.cmake"
"$ctest_command" --test-dir "$work/ctest" --show-only=json-v1 >"$work/tests.json" || fail "ctest cannot read the written file"
summary=$(jq -r '.tests[] | [.name, .command[1],
                  ((.properties // []) | map(select(.name == "DISABLED") | "disabled") | join("")),
                  ((.properties // []) | map(select(.name == "WORKING_DIRECTORY") | .value) | join(""))]
                 | join(" ")' "$work/tests.json")
expected="Plain --gtest_filter=Plain.*  $work
Tables/Param --gtest_filter=Tables/Param.*  $work
Typed/0 --gtest_filter=Typed/0.*  $work
Off --gtest_filter=Off.* disabled $work
DISABLED_Suite --gtest_filter=DISABLED_Suite.* disabled $work
Plain2 --gtest_filter=Plain2.*  $work"
[ "$summary" = "$expected" ] || fail "the registered tests are
$summary
instead of
$expected"

fake 'Plain.
  First
Note: something else' 0
write && fail "a stray line in the listing was accepted"
said "printed a line that names no suite or case: 'Note: something else'" ||
    fail "the stray line is not named: $(cat "$work/out")"

fake 'cannot start: no assets' 1
write && fail "a listing that failed was accepted"
said "cannot start: no assets" || fail "the failed listing's output is not shown: $(cat "$work/out")"
echo "ok"
