# A test that measures time or a frame rate runs with nothing beside it (RUN_SERIAL):
# load from other tests would skew what it measures. Where ./test has the processors
# for several side by side, after every other test has ended, it says how many
# (MARIVANE_TIMING_SLOTS, from nproc): they then take turns in that many slots.
include_guard(GLOBAL)
set(MARIVANE_TIMING_SLOTS 1 CACHE STRING "Tests that measure time run side by side in this many slots (1: each alone)")
set_property(GLOBAL PROPERTY marivane_timing_tests 0)

# For a test labelled timing.
function(mark_timing_test name)
  if(MARIVANE_TIMING_SLOTS LESS_EQUAL 1)
    set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
    return()
  endif()
  get_property(count GLOBAL PROPERTY marivane_timing_tests)
  math(EXPR slot "${count} % ${MARIVANE_TIMING_SLOTS}")
  math(EXPR count "${count} + 1")
  set_property(GLOBAL PROPERTY marivane_timing_tests ${count})
  set_tests_properties(${name} PROPERTIES RESOURCE_LOCK timing_slot_${slot})
endfunction()
