# End to end: the real program under a virtual X server of each test's own (Xvfb picks
# a free display with -displayfd), so the tests run side by side. Only a test that
# measures time or a frame rate carries the label timing and runs alone: load from the
# others would skew what it measures.
set(e2e_dir ${CMAKE_CURRENT_LIST_DIR})

# A script of independent cases (cases.sh): one test NAME.CASE each, from the table the
# script prints, each case with the labels it names there besides LABELS.
# add_e2e_cases(NAME SCRIPT TIMEOUT seconds a case [LABELS extra...] PROGRAMS arguments...)
# Each case, as every end-to-end test, may exit 77: it cannot run here (as root, say)
# and said so.
function(add_e2e_cases name script)
  cmake_parse_arguments(PARSE_ARGV 2 e2e "" "TIMEOUT" "LABELS;PROGRAMS")
  execute_process(COMMAND bash ${e2e_dir}/${script} --list
                  OUTPUT_VARIABLE table ERROR_VARIABLE problem RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR table STREQUAL "")
    message(FATAL_ERROR "${script} --list gave no cases (${status}): ${problem}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${e2e_dir}/${script} ${e2e_dir}/cases.sh)
  string(REPLACE "\n" ";" lines "${table}")
  foreach(line IN LISTS lines)
    if(line STREQUAL "")
      continue()
    endif()
    string(REPLACE " " ";" words "${line}")
    list(POP_FRONT words case)
    marivane_test(${name}.${case} LABELS e2e ${e2e_LABELS} ${words} TIMEOUT ${e2e_TIMEOUT} MAY_SKIP
                  COMMAND bash ${e2e_dir}/${script} ${e2e_PROGRAMS} ${case})
  endforeach()
endfunction()

# The pause before the window, the whole screen, Escape and a click, the hand-over, no
# display at all.
marivane_test(e2e_window LABELS e2e TIMEOUT 120 MAY_SKIP
              COMMAND bash ${e2e_dir}/window_test.sh $<TARGET_FILE:marivane>)

# A launch from a desktop's menu: the startup notification ends once the window shows.
marivane_test(e2e_startup_notice LABELS e2e TIMEOUT 120 MAY_SKIP
              COMMAND bash ${e2e_dir}/startup_notice_test.sh $<TARGET_FILE:marivane>)

# The options: --help, -h, --version and wrong arguments show and play nothing; --window.
marivane_test(e2e_window_mode LABELS e2e sound TIMEOUT 120 MAY_SKIP
              COMMAND bash ${e2e_dir}/window_mode_test.sh $<TARGET_FILE:marivane>)

# --mute: the show without an audio device or a temporary module file.
marivane_test(e2e_mute LABELS e2e sound TIMEOUT 120 MAY_SKIP
              COMMAND bash ${e2e_dir}/mute_test.sh $<TARGET_FILE:marivane>)

# The real program on a Wayland compositor (weston) through SDL's Wayland driver.
add_e2e_cases(e2e_wayland wayland_test.sh TIMEOUT 120 PROGRAMS $<TARGET_FILE:marivane>)

# Ended every way in every phase, switched away from and back to, started where
# something it needs is missing or broken.
add_e2e_cases(e2e_failure failure_test.sh TIMEOUT 120 PROGRAMS $<TARGET_FILE:marivane>)

# Too few processes for its threads, a file size limit, every signal whose default
# would end it and those that report a fault, a help that cannot be written.
add_e2e_cases(e2e_limits limits_test.sh TIMEOUT 120 PROGRAMS $<TARGET_FILE:marivane>)

# A display server that stops answering, or never answers: the end still comes in time.
add_e2e_cases(e2e_stalled_display stalled_display_test.sh TIMEOUT 120 PROGRAMS $<TARGET_FILE:marivane>)

# What would be heard: silent opening, the capture tool's music, the fade; no device.
marivane_test(e2e_audio LABELS e2e sound TIMEOUT 120 MAY_SKIP
              COMMAND bash ${e2e_dir}/audio_test.sh $<TARGET_FILE:marivane> $<TARGET_FILE:marivane-capture>)

# The frame rate over 20 s of showing.
marivane_test(e2e_frame_rate LABELS e2e timing TIMEOUT 120 MAY_SKIP
              COMMAND bash ${e2e_dir}/frame_rate_test.sh $<TARGET_FILE:marivane>)

# Preloaded into the shipped program by the presentation's checks: resets, failed
# sends and frame digests come from outside it, through SDL's own calls.
add_library(sdl_fault_shim MODULE ${e2e_dir}/sdl_fault_shim.cpp)
target_link_libraries(sdl_fault_shim PRIVATE SDL2::SDL2 ${CMAKE_DL_LIBS})

# The pictures on 24- and 16-bit screens, device resets and failed sends, an
# address-space limit.
add_e2e_cases(e2e_present present_test.sh TIMEOUT 120
              PROGRAMS $<TARGET_FILE:marivane> $<TARGET_FILE:marivane-capture> $<TARGET_FILE:sdl_fault_shim>)

# In a screensaver daemon's window: the frames at two sizes and after a resize, the
# preview's size, the daemon's variable, SIGTERM, no sound unless asked, bad windows.
add_e2e_cases(e2e_screensaver screensaver_test.sh TIMEOUT 120
              PROGRAMS $<TARGET_FILE:marivane> $<TARGET_FILE:marivane-capture> $<TARGET_FILE:sdl_fault_shim>)

# Unusual X screens: 60 frames a second at 7680x4320, a 30-bit screen, --window on a
# screen smaller than the picture.
add_e2e_cases(e2e_screens screens_test.sh TIMEOUT 120
              PROGRAMS $<TARGET_FILE:marivane> $<TARGET_FILE:marivane-capture>)

# The monitor it shows on, on an X server of two monitors (TigerVNC's Xvnc): the
# pointer's or --display N's, --window centred on it, --list-displays, a missing one.
add_e2e_cases(e2e_monitors monitors_test.sh TIMEOUT 120 PROGRAMS $<TARGET_FILE:marivane>)

# Alt+Enter and F11 in the running show, the frames going on as without them; F12's
# file against the capture tool's frame.
add_e2e_cases(e2e_switch switch_test.sh TIMEOUT 120
              PROGRAMS $<TARGET_FILE:marivane> $<TARGET_FILE:marivane-capture> $<TARGET_FILE:sdl_fault_shim>)
