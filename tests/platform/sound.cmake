# The sound system's tests, once against each audio output. The output's library is
# linked alone, so that these tests need no window or display code.
# Modules found by fuzzing are among the cases.
set(sound_fuzz_regressions MARIVANE_FUZZ_REGRESSIONS="${PROJECT_SOURCE_DIR}/tests/fuzz/regressions")

add_executable(sound_test ${CMAKE_CURRENT_LIST_DIR}/sound_test.cpp)
target_link_libraries(sound_test PRIVATE marivane_headless_audio GTest::gtest_main)
target_compile_definitions(sound_test PRIVATE ${sound_fuzz_regressions})
marivane_test(sound_test GTEST LABELS sound)

# Each test picks its SDL audio driver (disk, dummy, or one that does not exist).
add_executable(sound_sdl_test ${CMAKE_CURRENT_LIST_DIR}/sound_test.cpp)
target_compile_definitions(sound_sdl_test PRIVATE SOUND_TEST_SDL_OUTPUT ${sound_fuzz_regressions})
target_link_libraries(sound_sdl_test PRIVATE marivane_sdl_audio GTest::gtest_main)
marivane_test(sound_sdl_test GTEST LABELS sound)
