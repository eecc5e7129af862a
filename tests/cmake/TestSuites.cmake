# Registers a GoogleTest executable with ctest one test suite at a time: each ctest test runs every case
# of one suite in one process (`--gtest_filter=Suite.*`) and is named after the suite, so a failure shows
# the failing case in the suite's output and `ctest -R Suite` runs it. Starting the sanitizer build of a
# test executable takes about half a second, so a process per case would spend most of the run starting.
#
# The suites are listed after every link (`--gtest_list_tests`), as gtest_discover_tests does, so a new
# suite needs no change here.
set(DREAMARENA_WRITE_TEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/WriteTestSuites.cmake)

function(dreamarena_add_test_suites target)
  set(tests_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
    BYPRODUCTS ${tests_file}
    COMMAND ${CMAKE_COMMAND}
            -D EXECUTABLE=$<TARGET_FILE:${target}>
            -D WORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR}
            -D OUTPUT=${tests_file}
            -P ${DREAMARENA_WRITE_TEST_SUITES_SCRIPT}
    VERBATIM)
  # Before the first link there is no list yet: ctest then reports the executable as not built.
  file(WRITE ${include_file}
    "if(EXISTS \"${tests_file}\")\n"
    "  include(\"${tests_file}\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
