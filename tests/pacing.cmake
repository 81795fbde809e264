# The SDL backend's pacer on the real clock (no display needed).
add_executable(pacing_tests ${CMAKE_CURRENT_LIST_DIR}/pacing_test.cpp)
target_link_libraries(pacing_tests PRIVATE marivane_core GTest::gtest_main)
gtest_discover_tests(pacing_tests DISCOVERY_TIMEOUT 60)
