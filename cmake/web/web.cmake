# The intro as a web page, built with emscripten (the preset web, which ./build-web
# runs): the program and its backend on the browser's HTML5 interfaces, the music
# player for the audio worklet, and the static site that holds them.
set(MARIVANE_WEB_XMP "${PROJECT_SOURCE_DIR}/build-wasm/deps/xmp" CACHE PATH
    "libxmp built for WebAssembly (cmake/web/deps.sh): include/ and lib/")
set(MARIVANE_WEB_SITE "${CMAKE_BINARY_DIR}/site" CACHE PATH "Where the site is written")
if(NOT EXISTS "${MARIVANE_WEB_XMP}/lib/libxmp.a")
  message(FATAL_ERROR "No libxmp for WebAssembly in ${MARIVANE_WEB_XMP}: ./build-web builds it")
endif()

# The resources, embedded by the build machine's own embedder.
add_subdirectory(resources)

add_executable(marivane_web
  ${marivane_intro_sources}
  platform/posix/temp_file_posix.cpp
  platform/soft/surface_plain.cpp
  platform/web/end_request_web.cpp
  platform/web/frame_clock_web.cpp
  platform/web/resource_web.cpp
  platform/web/sound_web.cpp
  platform/web/system_web.cpp
  platform/web/timer_web.cpp
  platform/web/video_web.cpp
  platform/web/window_web.cpp
  platform/web/main_web.cpp
  platform/web/screens.cpp
)
target_include_directories(marivane_web PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(marivane_web PRIVATE marivane_resources)
# The message loop blocks; asyncify lets it wait for the display's refresh and
# the page's events. The memory never grows, so the canvas's view of it stays valid.
set(web_link_options
  -sMODULARIZE=1 -sEXPORT_NAME=createMarivane -sENVIRONMENT=web
  -sINVOKE_RUN=0 -sEXIT_RUNTIME=0
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536
  -sINITIAL_MEMORY=33554432 -sALLOW_MEMORY_GROWTH=0
  "-sEXPORTED_FUNCTIONS=_main,_web_draw_screen,_web_set_test_clock"
  "-sEXPORTED_RUNTIME_METHODS=callMain,FS")
target_link_options(marivane_web PRIVATE ${web_link_options})
set_target_properties(marivane_web PROPERTIES OUTPUT_NAME marivane SUFFIX .js)

# The music player: libxmp as a wasm instance of its own for the audio worklet,
# with no JavaScript runtime around it.
add_executable(marivane_player platform/web/player_wasm.cpp platform/sound/module_mix.cpp)
target_include_directories(marivane_player PRIVATE ${PROJECT_SOURCE_DIR} ${MARIVANE_WEB_XMP}/include)
target_link_libraries(marivane_player PRIVATE ${MARIVANE_WEB_XMP}/lib/libxmp.a)
target_link_options(marivane_player PRIVATE
  -sSTANDALONE_WASM=1 --no-entry -sFILESYSTEM=0
  -sINITIAL_MEMORY=4194304 -sALLOW_MEMORY_GROWTH=0 -sTOTAL_STACK=65536)
set_target_properties(marivane_player PROPERTIES OUTPUT_NAME player SUFFIX .wasm)

# The site: the page, its script and the worklet beside the two programs.
set(web_page_files ${PROJECT_SOURCE_DIR}/platform/web/page/index.html ${PROJECT_SOURCE_DIR}/platform/web/page/page.js
                   ${PROJECT_SOURCE_DIR}/platform/web/page/player-worklet.js)
add_custom_target(site ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${MARIVANE_WEB_SITE}
  COMMAND ${CMAKE_COMMAND} -E copy ${web_page_files} $<TARGET_FILE:marivane_web>
          $<TARGET_FILE_DIR:marivane_web>/marivane.wasm $<TARGET_FILE:marivane_player> ${MARIVANE_WEB_SITE}
  DEPENDS marivane_web marivane_player ${web_page_files}
  COMMENT "Writing the site"
  VERBATIM)
