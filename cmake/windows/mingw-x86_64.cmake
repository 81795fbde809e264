# Toolchain for 64-bit Windows.
set(mingw_arch x86_64)
set(mingw_triple x86_64-w64-mingw32)
set(mingw_processor AMD64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
