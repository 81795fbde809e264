# The chosen frames of whole runs against their stored digests.
add_executable(golden_frames ${CMAKE_CURRENT_LIST_DIR}/golden_frames.cpp)
target_link_libraries(golden_frames PRIVATE marivane_platform_headless)
marivane_test(golden_frames LABELS unit COMMAND golden_frames ${CMAKE_CURRENT_LIST_DIR}/frames.txt)
