# The 60 Hz frame clock on a simulated display.
add_executable(pacing_tests ${CMAKE_CURRENT_LIST_DIR}/pacing_test.cpp ${CMAKE_CURRENT_LIST_DIR}/simulated_display.cpp)
target_link_libraries(pacing_tests PRIVATE marivane_core GTest::gtest_main)
gtest_discover_tests(pacing_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit)
