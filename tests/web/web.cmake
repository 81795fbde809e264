# The web page's frame clock over the shared pacer, tested natively on simulated refreshes.
add_executable(web_frame_clock_tests ${PROJECT_SOURCE_DIR}/platform/web/frame_clock_web.cpp
                                     ${CMAKE_CURRENT_LIST_DIR}/frame_clock_test.cpp)
target_include_directories(web_frame_clock_tests PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(web_frame_clock_tests PRIVATE marivane_core GTest::gtest_main)
marivane_test(web_frame_clock_tests GTEST LABELS unit)

# The page end to end: the site (./build-web), the pinned puppeteer-core (npm ci) and
# a local web server are fixtures; the worklet's music player is tested on its own in
# Node, the page in Chromium, Firefox and WebKit against this build's capture tool.
set(web_fixtures ${CMAKE_CURRENT_BINARY_DIR}/web)
set(web_tests ${CMAKE_CURRENT_LIST_DIR})
set(web_site ${PROJECT_SOURCE_DIR}/build-wasm/site)

# Debian's nodejs comes without npm; a Node installed otherwise may bring its own.
marivane_test(web_packages LABELS web INSTALL PACKAGES web npm SETUP web_packages TIMEOUT 1800)
marivane_test(web_site LABELS web PACKAGES web SETUP web_site REQUIRES web_packages TIMEOUT 1800
              COMMAND ${PROJECT_SOURCE_DIR}/build-web)
marivane_test(web_npm LABELS web PACKAGES web npm SETUP web_npm REQUIRES web_packages
              COMMAND npm ci --prefix ${web_tests} --no-audit --no-fund --loglevel=error)
marivane_test(web_server LABELS web PACKAGES web SETUP web_server REQUIRES web_site
              COMMAND bash ${web_tests}/server.sh start ${web_fixtures} ${web_site})
marivane_test(web_server_stop LABELS web PACKAGES web CLEANUP web_server
              COMMAND bash ${web_tests}/server.sh stop ${web_fixtures})

# Its bound on the time to mix is a measure of time.
marivane_test(web_player LABELS web timing PACKAGES web REQUIRES web_site TIMEOUT 60
              COMMAND node ${web_tests}/player_test.mjs ${web_site}/player.wasm ${PROJECT_SOURCE_DIR})
# Each engine and part in a browser of its own; the normal part measures the frame rate.
foreach(engine chromium firefox webkit)
  foreach(part test-mode-60 test-mode-ntsc starts normal files)
    set(timing)
    if(part STREQUAL normal)
      set(timing timing)
    endif()
    string(REPLACE "-" "_" name web_${engine}_${part})
    marivane_test(${name} LABELS web ${timing} PACKAGES web REQUIRES web_server web_npm
                  COMMAND node ${web_tests}/web_test.mjs ${engine} ${part} ${web_fixtures}
                          $<TARGET_FILE:marivane-capture>)
  endforeach()
endforeach()
# What the page does around the show, once each in Chromium.
foreach(case touch full-screen wake-lock sound-fails explains-itself)
  string(REPLACE "-" "_" name web_page_${case})
  marivane_test(${name} LABELS web PACKAGES web REQUIRES web_server web_npm
                COMMAND node ${web_tests}/page_test.mjs ${case} ${web_fixtures} ${web_site})
endforeach()

# The site's own files (manifest, icons, worker, head, preview) against this build's
# picture maker and capture tool, and a second visit without a network.
include(${PROJECT_SOURCE_DIR}/cmake/web/preview_frame.cmake)
marivane_test(web_site_files LABELS web PACKAGES web REQUIRES web_site
              COMMAND node ${web_tests}/site_test.mjs files ${web_fixtures} ${web_site} ${CMAKE_COMMAND}
                      $<TARGET_FILE:make_images> $<TARGET_FILE:marivane-capture> ${marivane_preview_start_time}
                      ${marivane_preview_fps} ${marivane_preview_frame})
# Every library found in the site's files is named in its notices.
marivane_test(web_notices LABELS web PACKAGES web REQUIRES web_site
              COMMAND python3 ${PROJECT_SOURCE_DIR}/tests/packaging/notices_test.py ${web_site})
marivane_test(web_site_offline LABELS web PACKAGES web REQUIRES web_site web_npm
              COMMAND node ${web_tests}/site_test.mjs offline ${web_fixtures} ${web_site} ${CMAKE_COMMAND})
