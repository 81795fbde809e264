# capture/: the capture tool's options, output files, signals, frame rates, segments
# and sizes, the encoders, the manifest and its SHA-256; many cases run the tool itself.
add_executable(capture_tests
  ${CMAKE_CURRENT_LIST_DIR}/capture_args_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/capture_audio_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/capture_cycles_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/capture_encoding_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/capture_files_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/capture_fit_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/capture_output_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/capture_pool_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/capture_report_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/capture_run_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/capture_write_error_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/capture_pipe_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/capture_rate_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/capture_signal_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/capture_video_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/png_encoder_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/y4m_writer_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/capture_segment_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sha256_test.cpp
)
target_link_libraries(capture_tests PRIVATE marivane_capture)
target_link_libraries(capture_tests PRIVATE marivane_platform_headless marivane_test_seam marivane_png_encoder
                                            marivane_video_libraries GTest::gtest_main)
target_compile_definitions(capture_tests PRIVATE CAPTURE_TOOL="$<TARGET_FILE:marivane-capture>"
                                                 MARIVANE_VERSION="${PROJECT_VERSION}")
add_dependencies(capture_tests marivane-capture)
marivane_test(capture_tests GTEST LABELS unit)

# valgrind's memcheck over a capture, in a build without sanitizers (valgrind cannot
# run their programs); skipped where valgrind is not installed.
if(MARIVANE_SANITIZE STREQUAL "")
  marivane_test(memcheck LABELS long TIMEOUT 1200 MAY_SKIP
                COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/memcheck.sh $<TARGET_FILE:marivane-capture>)
endif()
