# The long run of the show with faults injected, on the headless backend.
add_executable(soak_test ${CMAKE_CURRENT_LIST_DIR}/soak_test.cpp)
target_link_libraries(soak_test PRIVATE marivane_platform_headless GTest::gtest)
# A short schedule with every suite run; scripts/reliability.sh runs the CI length
# (100,000 frames) under the sanitizers, and MARIVANE_SOAK_FRAMES any other.
add_test(NAME soak COMMAND soak_test --frames 20000)
set_tests_properties(soak PROPERTIES TIMEOUT 900 LABELS soak)

# The chosen frames of whole runs against their stored digests.
add_executable(golden_frames ${CMAKE_CURRENT_LIST_DIR}/golden_frames.cpp)
target_link_libraries(golden_frames PRIVATE marivane_platform_headless)
add_test(NAME golden_frames COMMAND golden_frames ${CMAKE_CURRENT_LIST_DIR}/golden/frames.txt)
