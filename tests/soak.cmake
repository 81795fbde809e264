# The long run of the show with faults injected, on the headless backend, and the
# real program's failure paths end to end.
add_executable(soak_test ${CMAKE_CURRENT_LIST_DIR}/soak_test.cpp)
target_link_libraries(soak_test PRIVATE marivane_platform_headless marivane_test_seam GTest::gtest)
# A short schedule with every suite run; scripts/reliability.sh runs the CI length
# (100,000 frames) under the sanitizers, and MARIVANE_SOAK_FRAMES any other.
add_test(NAME soak COMMAND soak_test --frames 20000)
set_tests_properties(soak PROPERTIES TIMEOUT 900 LABELS soak)

add_test(NAME e2e_failure COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/e2e/failure_test.sh $<TARGET_FILE:marivane>)
set_tests_properties(e2e_failure PROPERTIES TIMEOUT 900 RUN_SERIAL TRUE)

# The chosen frames of whole runs against their stored digests.
add_executable(golden_frames ${CMAKE_CURRENT_LIST_DIR}/golden_frames.cpp)
target_link_libraries(golden_frames PRIVATE marivane_platform_headless)
add_test(NAME golden_frames COMMAND golden_frames ${CMAKE_CURRENT_LIST_DIR}/golden/frames.txt)
