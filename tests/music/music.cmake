# The music operations against a sound system that records its calls.
add_executable(music_tests ${CMAKE_CURRENT_LIST_DIR}/music_ops_test.cpp ${CMAKE_CURRENT_LIST_DIR}/fake_sound.cpp)
target_link_libraries(music_tests PRIVATE marivane_headless_backend marivane_test_seam marivane_test_support
                                          GTest::gtest_main)
marivane_test(music_tests GTEST LABELS unit)
