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

# libxmp, which mixes the music (platform/shared/sound/).
add_library(marivane_xmp INTERFACE)
target_include_directories(marivane_xmp INTERFACE ${MARIVANE_WEB_XMP}/include)
target_link_libraries(marivane_xmp INTERFACE ${MARIVANE_WEB_XMP}/lib/libxmp.a)

# The platform layer: the shared code and the page's port (with the POSIX temporary
# files, on emscripten's file system), only what the page's programs take of them.
add_subdirectory(${PROJECT_SOURCE_DIR}/platform/shared ${CMAKE_BINARY_DIR}/platform/shared EXCLUDE_FROM_ALL)
add_subdirectory(${PROJECT_SOURCE_DIR}/platform/posix ${CMAKE_BINARY_DIR}/platform/posix EXCLUDE_FROM_ALL)
add_subdirectory(${PROJECT_SOURCE_DIR}/platform/web ${CMAKE_BINARY_DIR}/platform/web)

# The page's start and end screens and its entry are the intro's own (app/).
add_executable(marivane_web
  ${marivane_intro_sources}
  app/main_web.cpp
  app/screenshot_none.cpp
  app/page_screens.cpp
)
target_include_directories(marivane_web PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(marivane_web PRIVATE marivane_platform_web marivane_platform_shared marivane_resources)
# The message loop blocks; asyncify lets it wait for the display's refresh and
# the page's events. The memory never grows, so the canvas's view of it stays valid.
set(web_link_options
  -sMODULARIZE=1 -sEXPORT_NAME=createMarivane -sENVIRONMENT=web
  -sINVOKE_RUN=0 -sEXIT_RUNTIME=0
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536
  -sINITIAL_MEMORY=33554432 -sALLOW_MEMORY_GROWTH=0
  "-sEXPORTED_FUNCTIONS=_main,_web_draw_screen,_web_set_test_clock"
  "-sEXPORTED_RUNTIME_METHODS=callMain,ccall,FS")
target_link_options(marivane_web PRIVATE ${web_link_options})
set_target_properties(marivane_web PROPERTIES OUTPUT_NAME marivane SUFFIX .js)

# The music player: libxmp as a wasm instance of its own for the audio worklet,
# with no JavaScript runtime around it.
add_executable(marivane_player platform/web/player_wasm.cpp)
target_link_libraries(marivane_player PRIVATE marivane_module_mix)
target_link_options(marivane_player PRIVATE
  -sSTANDALONE_WASM=1 --no-entry -sFILESYSTEM=0
  -sINITIAL_MEMORY=4194304 -sALLOW_MEMORY_GROWTH=0 -sTOTAL_STACK=65536)
set_target_properties(marivane_player PROPERTIES OUTPUT_NAME player SUFFIX .wasm)

# The fish icon at the page's sizes and the still for link previews, drawn by the
# build machine's picture maker and capture tool.
include(${CMAKE_CURRENT_LIST_DIR}/host_programs.cmake)
set(web_icon_dir ${CMAKE_BINARY_DIR}/web_icons)
set(web_icons ${web_icon_dir}/icon_32.png ${web_icon_dir}/icon_192.png ${web_icon_dir}/icon_512.png)
add_custom_command(
  OUTPUT ${web_icons}
  COMMAND make_images --web-icons ${web_icon_dir}
  DEPENDS make_images ${host_make_images}
  COMMENT "Drawing the page's icons"
  VERBATIM)
set(web_preview ${CMAKE_BINARY_DIR}/preview/preview.png)
add_custom_command(
  OUTPUT ${web_preview}
  COMMAND ${CMAKE_COMMAND} -DCAPTURE=$<TARGET_FILE:marivane-capture> -DOUTPUT=${web_preview}
          -P ${CMAKE_CURRENT_LIST_DIR}/preview.cmake
  DEPENDS marivane-capture ${host_capture} ${CMAKE_CURRENT_LIST_DIR}/preview.cmake
          ${CMAKE_CURRENT_LIST_DIR}/preview_frame.cmake
  COMMENT "Capturing the preview still"
  VERBATIM)

# The link maps say which libraries each program took in, for the notices.
foreach(target marivane_web marivane_player)
  target_link_options(${target} PRIVATE -Wl,--print-map)
  set_target_properties(${target} PROPERTIES
    RULE_LAUNCH_LINK "${CMAKE_CURRENT_LIST_DIR}/link_map.sh ${CMAKE_BINARY_DIR}/${target}.map")
endforeach()

# The notices of the libraries the two programs really contain (from their link maps)
# and of the JavaScript runtime emscripten wrote around the intro.
set(web_notices ${CMAKE_BINARY_DIR}/THIRD-PARTY-NOTICES.txt)
add_custom_command(
  OUTPUT ${web_notices}
  COMMAND python3 ${PROJECT_SOURCE_DIR}/scripts/third_party_notices.py ${web_notices}
          ${MARIVANE_WEB_XMP}/.sources ${MARIVANE_WEB_XMP}/../src
          marivane.wasm=${CMAKE_BINARY_DIR}/marivane_web.map player.wasm=${CMAKE_BINARY_DIR}/marivane_player.map
          marivane.js=$<TARGET_FILE:marivane_web>
  DEPENDS marivane_web marivane_player ${PROJECT_SOURCE_DIR}/scripts/third_party_notices.py
  COMMENT "Writing the third-party notices"
  VERBATIM)

# The intro's licence, under a name a browser shows as text.
set(web_licence ${CMAKE_BINARY_DIR}/LICENSE.txt)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${web_licence} COPYONLY)

# The site: the page, its scripts, its manifest and pictures, and the worklet beside
# the two programs, with the service worker that keeps them all for offline visits.
set(web_page ${PROJECT_SOURCE_DIR}/platform/web/page)
set(web_page_files ${web_page}/index.html ${web_page}/page.js ${web_page}/offline.js
                   ${web_page}/player-worklet.js ${web_page}/manifest.webmanifest ${web_page}/credits.html)
set(web_site_files ${web_page_files} $<TARGET_FILE:marivane_web> $<TARGET_FILE_DIR:marivane_web>/marivane.wasm
                   $<TARGET_FILE:marivane_player> ${web_icons} ${web_preview} ${web_notices} ${web_licence})
string(JOIN "," web_site_file_list ${web_site_files})
add_custom_target(site ALL
  COMMAND ${CMAKE_COMMAND} -DSITE=${MARIVANE_WEB_SITE} -DFILES=${web_site_file_list}
          -DWORKER=${web_page}/service-worker.js -P ${PROJECT_SOURCE_DIR}/cmake/web/write_site.cmake
  DEPENDS marivane_web marivane_player ${web_page_files} ${web_page}/service-worker.js ${web_icons} ${web_preview}
          ${web_notices}
  COMMENT "Writing the site"
  VERBATIM)
