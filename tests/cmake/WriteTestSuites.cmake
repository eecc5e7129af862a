# cmake -D EXECUTABLE=... -D WORKING_DIRECTORY=... -D OUTPUT=... -P WriteTestSuites.cmake
# Lists the suites of a GoogleTest executable and writes the ctest file that runs each one in a process
# of its own. A suite whose cases are all disabled is registered as disabled, so ctest still names it.
cmake_minimum_required(VERSION 3.25)

foreach(variable IN ITEMS EXECUTABLE WORKING_DIRECTORY OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "WriteTestSuites.cmake needs -D ${variable}=...")
  endif()
endforeach()

execute_process(
  COMMAND ${EXECUTABLE} --gtest_list_tests
  WORKING_DIRECTORY ${WORKING_DIRECTORY}
  TIMEOUT 60
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}${errors}")
endif()

# Parameter values printed after a case's name may hold characters that CMake lists treat specially;
# only the names matter here.
string(REPLACE ";" "_" listing "${listing}")
string(REPLACE "[" "_" listing "${listing}")
string(REPLACE "]" "_" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")

set(suites "")
set(suite "")
foreach(line IN LISTS lines)
  if(line STREQUAL "" OR line MATCHES "^Running main\\(\\) from ")
    continue()
  elseif(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( .*)?$")
    set(suite ${CMAKE_MATCH_1})
    list(APPEND suites ${suite})
    set(enabled_${suite} 0)
  elseif(line MATCHES "^  ([A-Za-z0-9_/]+)" AND NOT suite STREQUAL "")
    if(NOT CMAKE_MATCH_1 MATCHES "^DISABLED_" AND NOT suite MATCHES "(^|/)DISABLED_")
      math(EXPR enabled_${suite} "${enabled_${suite}} + 1")
    endif()
  else()
    message(FATAL_ERROR "${EXECUTABLE} --gtest_list_tests printed a line that names no suite or case: '${line}'")
  endif()
endforeach()

set(script "")
foreach(suite IN LISTS suites)
  string(APPEND script
    "add_test([==[${suite}]==] [==[${EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==])\n")
  if(enabled_${suite} EQUAL 0)
    string(APPEND script "set_tests_properties([==[${suite}]==] PROPERTIES DISABLED TRUE)\n")
  endif()
endforeach()
file(WRITE ${OUTPUT} "${script}")
