# The 60 Hz frame clock on a simulated display.
add_executable(pacing_tests ${CMAKE_CURRENT_LIST_DIR}/pacing_test.cpp ${CMAKE_CURRENT_LIST_DIR}/simulated_display.cpp)
target_link_libraries(pacing_tests PRIVATE marivane_core GTest::gtest_main)
gtest_discover_tests(pacing_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit)

# The real program's frame rate under a virtual X server, over 20 s.
add_test(NAME e2e_frame_rate COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/e2e/frame_rate_test.sh $<TARGET_FILE:marivane>)
set_tests_properties(e2e_frame_rate PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE)
