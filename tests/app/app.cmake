# app/: the message loop, the phases, the command line, ending on request, the
# hand-over and the screensaver, on the headless backend.
add_executable(app_tests
  ${CMAKE_CURRENT_LIST_DIR}/loop_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/transitions_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/options_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/saver_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hand_over_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/end_request_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screenshot_test.cpp
)
target_link_libraries(app_tests PRIVATE marivane_platform_headless marivane_test_seam marivane_test_support
                                        GTest::gtest_main)
target_compile_definitions(app_tests PRIVATE MARIVANE_VERSION="${PROJECT_VERSION}")
marivane_test(app_tests GTEST LABELS unit)

# The long run of the show with faults injected, on the headless backend.
add_executable(soak_test ${CMAKE_CURRENT_LIST_DIR}/soak_test.cpp)
target_link_libraries(soak_test PRIVATE marivane_platform_headless marivane_test_seam GTest::gtest)
# A short schedule with every suite run; under the sanitizers soak_long runs the CI
# length (soak_test's defaults: 100,000 frames, seed 1), or what MARIVANE_SOAK_FRAMES
# and MARIVANE_SOAK_SEED ask for.
marivane_test(soak LABELS unit soak TIMEOUT 900 COMMAND soak_test --frames 20000)
if(MARIVANE_SANITIZE STREQUAL "address" AND NOT MARIVANE_FUZZ)
  marivane_test(soak_long LABELS long TIMEOUT 3600 COMMAND soak_test)
endif()
