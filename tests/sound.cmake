# The sound system's tests, once against each audio output. The output's source is
# linked alone, so that these tests need no window or display code.
add_executable(sound_test ${CMAKE_CURRENT_LIST_DIR}/sound_test.cpp)
target_link_libraries(sound_test PRIVATE marivane_headless_audio GTest::gtest_main)
# Modules found by fuzzing are among the cases.
target_compile_definitions(sound_test PRIVATE MARIVANE_FUZZ_REGRESSIONS="${CMAKE_CURRENT_LIST_DIR}/fuzz/regressions")
gtest_discover_tests(sound_test DISCOVERY_TIMEOUT 60 PROPERTIES LABELS sound)

# Each test picks its SDL audio driver (disk, dummy, or one that does not exist).
add_executable(sound_sdl_test ${CMAKE_CURRENT_LIST_DIR}/sound_test.cpp)
target_compile_definitions(sound_sdl_test PRIVATE SOUND_TEST_SDL_OUTPUT
                           MARIVANE_FUZZ_REGRESSIONS="${CMAKE_CURRENT_LIST_DIR}/fuzz/regressions")
target_link_libraries(sound_sdl_test PRIVATE marivane_sdl_audio GTest::gtest_main)
gtest_discover_tests(sound_sdl_test DISCOVERY_TIMEOUT 60 PROPERTIES LABELS sound)
