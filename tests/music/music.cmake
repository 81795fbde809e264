# The music operations against a sound system that records its calls.
add_executable(music_tests ${CMAKE_CURRENT_LIST_DIR}/music_ops_test.cpp ${CMAKE_CURRENT_LIST_DIR}/fake_sound.cpp
  ${PROJECT_SOURCE_DIR}/platform/headless/headless.cpp ${PROJECT_SOURCE_DIR}/platform/headless/resources_headless.cpp
  ${PROJECT_SOURCE_DIR}/platform/headless/surface_headless.cpp
  ${PROJECT_SOURCE_DIR}/platform/headless/end_request_headless.cpp)
target_link_libraries(music_tests PRIVATE marivane_core marivane_test_seam marivane_test_support GTest::gtest_main)
marivane_test(music_tests GTEST LABELS unit)
