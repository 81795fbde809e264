# The intro's bitmap header and palette rule, which the picture maker writes and
# shows its pictures by.
add_library(intro_bitmaps STATIC ${PROJECT_SOURCE_DIR}/display/dib.cpp ${PROJECT_SOURCE_DIR}/display/palette_rule.cpp)
target_include_directories(intro_bitmaps PUBLIC ${PROJECT_SOURCE_DIR})

# The picture maker: draws every bitmap and the icon of resources/ (not part of the intro).
add_executable(make_images
  ${CMAKE_CURRENT_LIST_DIR}/make_images.cpp
  ${CMAKE_CURRENT_LIST_DIR}/images/picture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/images/bmp_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/images/icon_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/images/icon_theme.cpp
  ${CMAKE_CURRENT_LIST_DIR}/images/png_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/images/preview.cpp
  ${CMAKE_CURRENT_LIST_DIR}/images/display_colours.cpp
  ${CMAKE_CURRENT_LIST_DIR}/images/rings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/images/bubbles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/images/logo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/images/logo_letters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/images/fish_strip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/images/fish_pink.cpp
  ${CMAKE_CURRENT_LIST_DIR}/images/fish_golden.cpp
  ${CMAKE_CURRENT_LIST_DIR}/images/fish_tri.cpp
  ${CMAKE_CURRENT_LIST_DIR}/images/font.cpp
  ${CMAKE_CURRENT_LIST_DIR}/images/signet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/images/icon.cpp
)
# The pictures must come out byte for byte the same on every build, so no fused
# multiply-adds may change the rounding of the shading formulas.
target_compile_options(make_images PRIVATE -ffp-contract=off)
target_link_libraries(make_images PRIVATE intro_bitmaps PNG::PNG)
