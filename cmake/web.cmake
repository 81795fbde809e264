# The intro as a web page, built with emscripten: the program and its backend on
# the browser's HTML5 interfaces, the music player for the audio worklet, and the
# static site that holds them. ./build-web configures it.
set(MARIVANE_WEB_EMBED "" CACHE FILEPATH "The resource embedder, built for the build machine")
set(MARIVANE_WEB_XMP "" CACHE PATH "libxmp built for WebAssembly: include/ and lib/")
set(MARIVANE_WEB_SITE "${CMAKE_BINARY_DIR}/site" CACHE PATH "Where the site is written")
if(NOT EXISTS "${MARIVANE_WEB_EMBED}" OR NOT EXISTS "${MARIVANE_WEB_XMP}/lib/libxmp.a")
  message(FATAL_ERROR "The web build needs MARIVANE_WEB_EMBED and MARIVANE_WEB_XMP: run ././build-web")
endif()

# The resources, embedded by the build machine's own embedder (a build-time program).
file(STRINGS resources/marivane.rc web_resource_lines REGEX "^[^#]")
set(web_resource_files "")
foreach(line IN LISTS web_resource_lines)
  string(REGEX MATCH "[^ \t]+$" file_name "${line}")
  list(APPEND web_resource_files ${PROJECT_SOURCE_DIR}/resources/${file_name})
endforeach()
set(web_resource_source ${CMAKE_BINARY_DIR}/resource_data.cpp)
add_custom_command(
  OUTPUT ${web_resource_source}
  COMMAND ${MARIVANE_WEB_EMBED} ${PROJECT_SOURCE_DIR}/resources/marivane.rc ${web_resource_source}
  DEPENDS ${PROJECT_SOURCE_DIR}/resources/marivane.rc ${web_resource_files}
  COMMENT "Embedding the resources"
  VERBATIM)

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
  app/web/main_web.cpp
  app/web/screens.cpp
  ${web_resource_source}
)
target_include_directories(marivane_web PRIVATE ${PROJECT_SOURCE_DIR})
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
