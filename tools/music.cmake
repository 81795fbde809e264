# The music maker: composes resources/music.xm (not part of the intro). The
# composition is a library so that the tests can reach its size fitting.
include(${CMAKE_CURRENT_LIST_DIR}/resource_maker.cmake)
add_library(music_composer STATIC)
add_resource_maker_code(music_composer music
  xm_writer.cpp synth.cpp drum_samples.cpp tone_samples.cpp instruments.cpp notation.cpp parts.cpp song.cpp
  compose.cpp
)
target_include_directories(music_composer PUBLIC ${PROJECT_SOURCE_DIR})

add_executable(make_music
  ${CMAKE_CURRENT_LIST_DIR}/make_music.cpp
  ${CMAKE_CURRENT_LIST_DIR}/music/wav_render.cpp
)
target_link_libraries(make_music PRIVATE music_composer PkgConfig::XMP)
