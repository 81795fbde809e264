# The music module: its form, its regeneration by make_music, and how libxmp and
# openmpt123 play it.
add_executable(music_test ${CMAKE_CURRENT_LIST_DIR}/music_test.cpp)
target_link_libraries(music_test PRIVATE music_composer PkgConfig::XMP GTest::gtest_main)
target_compile_definitions(music_test PRIVATE
  MUSIC_FILE="${PROJECT_SOURCE_DIR}/resources/music.xm"
  MAKE_MUSIC="$<TARGET_FILE:make_music>")
add_dependencies(music_test make_music)
gtest_discover_tests(music_test DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS unit)
