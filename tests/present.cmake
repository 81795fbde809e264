# The presentation: the direct conversion against SDL's own software renderer, and
# the real program's pictures, device resets and memory limits under a virtual X server.
add_executable(present_tests ${CMAKE_CURRENT_LIST_DIR}/present_convert_test.cpp)
target_link_libraries(present_tests PRIVATE marivane_core SDL2::SDL2 GTest::gtest_main)
gtest_discover_tests(present_tests DISCOVERY_TIMEOUT 60)

add_test(NAME e2e_present COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/e2e/present_test.sh
  $<TARGET_FILE:marivane> $<TARGET_FILE:marivane-capture>)
set_tests_properties(e2e_present PROPERTIES TIMEOUT 240 RUN_SERIAL TRUE)
