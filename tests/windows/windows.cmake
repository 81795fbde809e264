# The programs built for Windows (./build-windows), under Wine, against this build's
# Linux capture tool. What the checks share are fixtures, set up once a run: the
# packages, each width's build, the two test programs, a Wine prefix that every check
# copies (the end of a session or Ctrl+C reach every program in a prefix), and the
# frames the screenshots are matched against. Each check runs on its own Xvfb.
set(windows_fixtures ${CMAKE_CURRENT_BINARY_DIR}/windows)
set(windows_tests ${CMAKE_CURRENT_LIST_DIR})
file(MAKE_DIRECTORY ${windows_fixtures})

marivane_test(windows_packages LABELS windows INSTALL PACKAGES windows SETUP windows_packages TIMEOUT 1800)
marivane_test(windows_packages_i686 LABELS windows INSTALL PACKAGES windows_i686 SETUP windows_packages_i686
              TIMEOUT 1800)
# The 32-bit intro under Wine needs wine32, an i386 package (about 1 GB).
marivane_test(windows_packages_wine32 LABELS windows INSTALL PACKAGES windows_i686_wine SETUP windows_packages_wine32
              TIMEOUT 1800)

# The two widths side by side: their fetches of the one source cache take turns.
marivane_test(windows_build_x86_64 LABELS windows PACKAGES windows SETUP windows_x86_64
              REQUIRES windows_packages TIMEOUT 3600
              COMMAND ${PROJECT_SOURCE_DIR}/build-windows x86_64)
marivane_test(windows_build_i686 LABELS windows PACKAGES windows_i686 SETUP windows_i686
              REQUIRES windows_packages_i686 TIMEOUT 3600
              COMMAND ${PROJECT_SOURCE_DIR}/build-windows i686)

# The follow-on of the hand-over, a reader of a file's access list, for the printed
# ffmpeg command an argument printer and cmd.exe's prompt, and what Windows does with
# a screensaver.
foreach(program follow_on file_access print_arguments run_in_cmd saver_host)
  marivane_test(windows_program_${program} LABELS windows PACKAGES windows SETUP windows_programs
                REQUIRES windows_packages
                COMMAND x86_64-w64-mingw32-gcc-posix -Wall -Wextra -Werror -O1 -o ${windows_fixtures}/${program}.exe
                        ${windows_tests}/${program}.c)
endforeach()

# Made once wine32 is in place where it can be, so the one prefix runs both widths.
marivane_test(windows_prefix LABELS windows PACKAGES windows SETUP windows_prefix
              REQUIRES windows_packages windows_packages_wine32
              COMMAND bash -c "source ${windows_tests}/wine.sh && make_prefix ${windows_fixtures}/prefix")
marivane_test(windows_reference LABELS windows PACKAGES windows SETUP windows_reference REQUIRES windows_packages
              COMMAND bash ${windows_tests}/intro_test.sh reference $<TARGET_FILE:marivane-capture> ${windows_fixtures})
# 550 MB, not worth keeping beyond the run.
marivane_test(windows_reference_remove LABELS windows CLEANUP windows_reference
              COMMAND ${CMAKE_COMMAND} -E rm -f ${windows_fixtures}/reference.rgb)

marivane_test(windows_capture LABELS windows PACKAGES windows REQUIRES windows_x86_64 windows_prefix
              COMMAND bash ${windows_tests}/capture_test.sh $<TARGET_FILE:marivane-capture>
                      ${PROJECT_SOURCE_DIR}/build-win/x86_64/marivane-capture.exe ${windows_fixtures})

# The printed ffmpeg command as cmd.exe's prompt hands it on.
marivane_test(windows_printed_command LABELS windows PACKAGES windows
              REQUIRES windows_x86_64 windows_prefix windows_programs
              COMMAND bash ${windows_tests}/printed_command_test.sh
                      ${PROJECT_SOURCE_DIR}/build-win/x86_64/marivane-capture.exe ${windows_fixtures})

# Each width's zip as unpacked, and the version information of its programs.
foreach(arch x86_64 i686)
  set(packages windows)
  if(arch STREQUAL i686)
    set(packages windows_i686)
  endif()
  marivane_test(windows_package_${arch} LABELS windows PACKAGES ${packages} REQUIRES windows_${arch}
                COMMAND bash ${windows_tests}/package_test.sh ${arch} ${PROJECT_VERSION} ${PROJECT_SOURCE_DIR}
                        ${CPACK_PACKAGE_VENDOR})
  # Every library found in the zip's programs is named in its notices.
  marivane_test(windows_notices_${arch} LABELS windows PACKAGES ${packages} REQUIRES windows_${arch}
                COMMAND python3 ${PROJECT_SOURCE_DIR}/tests/packaging/notices_test.py
                        ${PROJECT_SOURCE_DIR}/marivane-${PROJECT_VERSION}-windows-${arch}.zip)
endforeach()

# The 64-bit zip built again in another folder under another umask, time zone, locale
# and host name: the same bytes (about a minute: the programs are compiled again).
marivane_test(windows_reproducible LABELS windows PACKAGES windows REQUIRES windows_x86_64 TIMEOUT 900
              COMMAND bash ${windows_tests}/reproducible_test.sh ${PROJECT_SOURCE_DIR} ${PROJECT_VERSION})

# The intro of either width, a case a test. The show's case measures the pace.
set(windows_intro_needs_show windows_programs windows_reference)
set(windows_intro_needs_follow windows_programs)
set(windows_intro_needs_silent windows_reference)
set(windows_intro_needs_interrupt windows_programs)
set(windows_intro_needs_session)
set(windows_intro_needs_no_temp)
foreach(arch x86_64 i686)
  set(packages windows)
  if(arch STREQUAL i686)
    list(APPEND packages windows_i686 windows_i686_wine)
  endif()
  foreach(case show follow silent interrupt session no_temp)
    set(timing)
    if(case STREQUAL show)
      set(timing timing)
    endif()
    marivane_test(windows_intro_${arch}_${case} LABELS windows ${timing} PACKAGES ${packages}
                  REQUIRES windows_${arch} windows_prefix ${windows_intro_needs_${case}}
                  COMMAND bash ${windows_tests}/intro_test.sh ${case}
                          ${PROJECT_SOURCE_DIR}/build-win/${arch}/marivane.exe
                          ${windows_fixtures})
  endforeach()
endforeach()

# The intro of either width as the screensaver (marivane.scr), a case a test.
set(windows_saver_needs_preview windows_programs windows_reference)
set(windows_saver_needs_show windows_programs)
set(windows_saver_needs_settings windows_programs)
foreach(arch x86_64 i686)
  set(packages windows)
  if(arch STREQUAL i686)
    list(APPEND packages windows_i686 windows_i686_wine)
  endif()
  foreach(case preview show settings)
    marivane_test(windows_saver_${arch}_${case} LABELS windows PACKAGES ${packages}
                  REQUIRES windows_${arch} windows_prefix ${windows_saver_needs_${case}}
                  COMMAND bash ${windows_tests}/saver_test.sh ${case}
                          ${PROJECT_SOURCE_DIR}/build-win/${arch}/marivane.exe
                          ${windows_fixtures})
  endforeach()
endforeach()
