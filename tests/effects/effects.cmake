# The scene's effects, each against stand-in pictures on the headless backend, and
# inside the whole intro.
add_executable(effects_tests
  ${CMAKE_CURRENT_LIST_DIR}/effects_waves_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/effects_moire_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/effects_bubbles_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/effects_fish_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/effects_scroller_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/effects_writer_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/effects_scene_test.cpp
)
target_link_libraries(effects_tests PRIVATE marivane_platform_headless marivane_test_seam marivane_test_support
                                            GTest::gtest_main)
marivane_test(effects_tests GTEST LABELS unit)
