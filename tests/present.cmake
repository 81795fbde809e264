# The presentation: the direct conversion against SDL's own software renderer (the
# real program's pictures under a virtual X server are in e2e/e2e.cmake).
add_executable(present_tests ${CMAKE_CURRENT_LIST_DIR}/present_convert_test.cpp)
target_link_libraries(present_tests PRIVATE marivane_core SDL2::SDL2 GTest::gtest_main)
gtest_discover_tests(present_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit)
