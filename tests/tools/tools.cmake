# tools/: the picture and music makers. The pictures rebuilt by make_images and
# checked against resources/.
add_executable(tools_images_tests ${CMAKE_CURRENT_LIST_DIR}/images_test.cpp)
target_compile_definitions(tools_images_tests PRIVATE
  MAKE_IMAGES_PATH="$<TARGET_FILE:make_images>"
  RESOURCES_DIR="${PROJECT_SOURCE_DIR}/resources")
target_link_libraries(tools_images_tests PRIVATE GTest::gtest_main)
add_dependencies(tools_images_tests make_images)
marivane_test(tools_images_tests GTEST LABELS unit)

# The music module: its form, its regeneration by make_music, and how libxmp and
# openmpt123 play it.
add_executable(tools_music_tests ${CMAKE_CURRENT_LIST_DIR}/music_test.cpp)
target_link_libraries(tools_music_tests PRIVATE music_composer PkgConfig::XMP GTest::gtest_main)
target_compile_definitions(tools_music_tests PRIVATE
  MUSIC_FILE="${PROJECT_SOURCE_DIR}/resources/music.xm"
  MAKE_MUSIC="$<TARGET_FILE:make_music>")
add_dependencies(tools_music_tests make_music)
marivane_test(tools_music_tests GTEST LABELS unit TIMEOUT 300)
