# The long run of the show with faults injected, on the headless backend.
add_executable(soak_test ${CMAKE_CURRENT_LIST_DIR}/soak_test.cpp)
target_link_libraries(soak_test PRIVATE marivane_platform_headless marivane_test_seam GTest::gtest)
# A short schedule with every suite run; under the sanitizers soak_long runs the CI
# length (soak_test's defaults: 100,000 frames, seed 1), or what MARIVANE_SOAK_FRAMES
# and MARIVANE_SOAK_SEED ask for.
add_test(NAME soak COMMAND soak_test --frames 20000)
set_tests_properties(soak PROPERTIES TIMEOUT 900 LABELS "unit;soak")
if(MARIVANE_SANITIZE STREQUAL "address" AND NOT MARIVANE_FUZZ)
  add_test(NAME soak_long COMMAND soak_test)
  set_tests_properties(soak_long PROPERTIES TIMEOUT 3600 LABELS long)
endif()

# The chosen frames of whole runs against their stored digests.
add_executable(golden_frames ${CMAKE_CURRENT_LIST_DIR}/golden_frames.cpp)
target_link_libraries(golden_frames PRIVATE marivane_platform_headless)
add_test(NAME golden_frames COMMAND golden_frames ${CMAKE_CURRENT_LIST_DIR}/golden/frames.txt)
set_tests_properties(golden_frames PROPERTIES LABELS unit)
