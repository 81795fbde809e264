# display/: the display's drawing and palettes, and the pictures and icon as loaded
# from resources and stray files, on the headless backend.
add_executable(display_tests
  ${CMAKE_CURRENT_LIST_DIR}/display_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/image_loading_test.cpp
)
target_link_libraries(display_tests PRIVATE marivane_platform_headless marivane_test_seam marivane_test_support
                                            GTest::gtest_main)
marivane_test(display_tests GTEST LABELS unit)
