# Every test is registered here, so that labels, timing, fixtures, time limits and
# skipping mean one thing whatever runs the test:
#
#   marivane_test(NAME [GTEST] LABELS labels... [TIMEOUT s] [SETUP fixtures...]
#                 [REQUIRES fixtures...] [CLEANUP fixtures...] [MAY_SKIP]
#                 [PACKAGES lists... [INSTALL]] [COMMAND program arguments...])
#
# GTEST: NAME is a GoogleTest program; each of its tests becomes a ctest test with
# these properties. Otherwise NAME is the test and COMMAND what it runs.
# LABELS: `timing` among them means the test measures time or a frame rate, so it
# runs with nothing beside it (timing.cmake).
# MAY_SKIP: exit status 77 means the test cannot run here and said why.
# PACKAGES: the package lists of scripts/packages.sh it needs; where they are not
# installed it is skipped, saying so (needs_packages.sh, 77), and without TIMEOUT it
# is bounded at 300 s. INSTALL: instead of COMMAND, the test installs them (as root).
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/timing/timing.cmake)

# Appends a property and its value to `properties` where the value is not empty; a
# list value has its semicolons escaped, so it stays one value.
macro(marivane_test_property property value)
  if(NOT "${value}" STREQUAL "")
    string(REPLACE ";" "\\;" escaped "${value}")
    list(APPEND properties ${property} "${escaped}")
  endif()
endmacro()

function(marivane_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "GTEST;MAY_SKIP;INSTALL" "TIMEOUT"
                        "LABELS;SETUP;REQUIRES;CLEANUP;PACKAGES;COMMAND")
  if(arg_UNPARSED_ARGUMENTS OR NOT arg_LABELS)
    message(FATAL_ERROR "marivane_test(${name}): no LABELS, or unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(arg_PACKAGES)
    set(arg_MAY_SKIP TRUE)
    if(NOT arg_TIMEOUT)
      set(arg_TIMEOUT 300)
    endif()
  endif()

  set(properties)
  marivane_test_property(LABELS "${arg_LABELS}")
  marivane_test_property(TIMEOUT "${arg_TIMEOUT}")
  if(arg_MAY_SKIP)
    marivane_test_property(SKIP_RETURN_CODE 77)
  endif()
  if(arg_INSTALL)
    # apt lets one install run at a time.
    marivane_test_property(RESOURCE_LOCK apt)
  endif()
  marivane_test_property(FIXTURES_SETUP "${arg_SETUP}")
  marivane_test_property(FIXTURES_REQUIRED "${arg_REQUIRES}")
  marivane_test_property(FIXTURES_CLEANUP "${arg_CLEANUP}")

  if(arg_GTEST)
    if(arg_COMMAND OR arg_PACKAGES OR timing IN_LIST arg_LABELS)
      message(FATAL_ERROR "marivane_test(${name} GTEST): a test program takes no COMMAND, PACKAGES or timing")
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
    return()
  endif()

  set(needs bash ${PROJECT_SOURCE_DIR}/tests/needs_packages.sh)
  if(arg_INSTALL)
    add_test(NAME ${name} COMMAND ${needs} --install ${arg_PACKAGES})
  elseif(arg_PACKAGES)
    add_test(NAME ${name} COMMAND ${needs} ${arg_PACKAGES} -- ${arg_COMMAND})
  else()
    add_test(NAME ${name} COMMAND ${arg_COMMAND})
  endif()
  set_tests_properties(${name} PROPERTIES ${properties})
  if(timing IN_LIST arg_LABELS)
    mark_timing_test(${name})
  endif()
endfunction()
