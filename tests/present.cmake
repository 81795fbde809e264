# The presentation: the direct conversion against SDL's own software renderer, and
# the real program's pictures, device resets and memory limits under a virtual X server.
add_executable(present_tests ${CMAKE_CURRENT_LIST_DIR}/present_convert_test.cpp)
target_link_libraries(present_tests PRIVATE marivane_core SDL2::SDL2 GTest::gtest_main)
gtest_discover_tests(present_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit)

# Preloaded into the shipped program by the checks below: resets, failed sends and
# frame digests come from outside it, through SDL's own calls.
add_library(sdl_fault_shim MODULE ${CMAKE_CURRENT_LIST_DIR}/e2e/sdl_fault_shim.cpp)
target_link_libraries(sdl_fault_shim PRIVATE SDL2::SDL2 ${CMAKE_DL_LIBS})

add_test(NAME e2e_present COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/e2e/present_test.sh
  $<TARGET_FILE:marivane> $<TARGET_FILE:marivane-capture> $<TARGET_FILE:sdl_fault_shim>)
set_tests_properties(e2e_present PROPERTIES TIMEOUT 240 RUN_SERIAL TRUE)

# Unusual X screens: 60 frames a second at 7680x4320 (it measures time, so alone), a
# 30-bit screen, --window on a screen smaller than the picture.
add_test(NAME e2e_screens COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/e2e/screens_test.sh
  $<TARGET_FILE:marivane> $<TARGET_FILE:marivane-capture>)
set_tests_properties(e2e_screens PROPERTIES TIMEOUT 180 RUN_SERIAL TRUE)
