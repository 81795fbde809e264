# Toolchain for 32-bit Windows.
set(mingw_arch i686)
set(mingw_triple i686-w64-mingw32)
set(mingw_processor X86)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
