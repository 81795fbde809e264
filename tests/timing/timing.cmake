# A test that measures time or a frame rate runs with nothing beside it (RUN_SERIAL):
# load from other tests would skew what it measures. Where ./test has the processors
# for several side by side, once every other test has ended, it says how many in
# MARIVANE_TIMING_SLOTS when it runs ctest: they then take turns in that many slots.
include_guard(GLOBAL)
set_property(GLOBAL PROPERTY marivane_timing_tests "")

# For a test labelled timing.
function(mark_timing_test name)
  set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
  set_property(GLOBAL APPEND PROPERTY marivane_timing_tests ${name})
endfunction()

# Read by ctest at its start, from a folder below the tests' own, so after them.
function(write_timing_slots)
  get_property(tests GLOBAL PROPERTY marivane_timing_tests)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/timing_slots.cmake)
  file(WRITE ${script} "set(timing_tests [==[${tests}]==])
set(slots \"\$ENV{MARIVANE_TIMING_SLOTS}\")
if(slots MATCHES \"^[0-9]+$\" AND slots GREATER 1)
  set(slot 0)
  foreach(test IN LISTS timing_tests)
    set_tests_properties(\${test} PROPERTIES RUN_SERIAL FALSE RESOURCE_LOCK timing_slot_\${slot})
    math(EXPR slot \"(\${slot} + 1) % \${slots}\")
  endforeach()
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
