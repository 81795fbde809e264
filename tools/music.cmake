# The music maker: composes resources/music.xm (not part of the intro). The
# composition is a library so that the tests can reach its size fitting.
add_library(music_composer STATIC
  ${CMAKE_CURRENT_LIST_DIR}/music/xm_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/music/synth.cpp
  ${CMAKE_CURRENT_LIST_DIR}/music/drum_samples.cpp
  ${CMAKE_CURRENT_LIST_DIR}/music/tone_samples.cpp
  ${CMAKE_CURRENT_LIST_DIR}/music/instruments.cpp
  ${CMAKE_CURRENT_LIST_DIR}/music/notation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/music/parts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/music/song.cpp
  ${CMAKE_CURRENT_LIST_DIR}/music/compose.cpp
)
target_include_directories(music_composer PUBLIC ${PROJECT_SOURCE_DIR})
# The samples must come out byte for byte the same on every build, so no fused
# multiply-adds may change the rounding of the formulas.
target_compile_options(music_composer PRIVATE -ffp-contract=off)

add_executable(make_music
  ${CMAKE_CURRENT_LIST_DIR}/make_music.cpp
  ${CMAKE_CURRENT_LIST_DIR}/music/wav_render.cpp
)
target_link_libraries(make_music PRIVATE music_composer PkgConfig::XMP)
