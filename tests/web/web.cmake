# The web page's frame clock over the shared pacer, tested natively on simulated refreshes.
add_executable(web_frame_clock_tests ${PROJECT_SOURCE_DIR}/platform/web/frame_clock_web.cpp
                                     ${CMAKE_CURRENT_LIST_DIR}/frame_clock_test.cpp)
target_include_directories(web_frame_clock_tests PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(web_frame_clock_tests PRIVATE marivane_core GTest::gtest_main)
gtest_discover_tests(web_frame_clock_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit)
