# The shared platform parts: the message queue, randomness, the screensaver's command
# line, temporary files, the software conversion and the presentation's direct
# conversion against SDL's own software renderer (the real program's pictures under a
# virtual X server are in e2e/), and the 60 Hz frame clock on a simulated display.
add_executable(platform_tests
  ${CMAKE_CURRENT_LIST_DIR}/message_queue_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/random_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/saver_line_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/temp_file_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/copy_convert_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/present_convert_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pacing_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/simulated_display.cpp
  ${CMAKE_CURRENT_LIST_DIR}/user_dirs_test.cpp
)
target_link_libraries(platform_tests PRIVATE marivane_platform_headless marivane_test_seam marivane_saver_line SDL2::SDL2
                                             GTest::gtest_main)
marivane_test(platform_tests GTEST LABELS unit)

# The sound system, once against each audio output.
include(${CMAKE_CURRENT_LIST_DIR}/sound.cmake)
