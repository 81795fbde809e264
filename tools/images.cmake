# The intro's bitmap header and palette rule, which the picture maker writes and
# shows its pictures by.
add_library(intro_bitmaps STATIC ${PROJECT_SOURCE_DIR}/display/dib.cpp ${PROJECT_SOURCE_DIR}/display/palette_rule.cpp)
target_include_directories(intro_bitmaps PUBLIC ${PROJECT_SOURCE_DIR})

# The picture maker: draws every bitmap and the icon of resources/ (not part of the intro).
include(${CMAKE_CURRENT_LIST_DIR}/resource_maker.cmake)
add_executable(make_images ${CMAKE_CURRENT_LIST_DIR}/make_images.cpp)
add_resource_maker_code(make_images images
  picture.cpp bmp_file.cpp icon_file.cpp icon_theme.cpp png_file.cpp preview.cpp display_colours.cpp
  rings.cpp bubbles.cpp logo.cpp logo_letters.cpp fish_strip.cpp fish_pink.cpp fish_golden.cpp
  fish_tri.cpp font.cpp signet.cpp icon.cpp
)
target_link_libraries(make_images PRIVATE intro_bitmaps PNG::PNG)
