# Cross-compiling for Windows with Debian's mingw-w64 (the posix threading variant:
# the win32 one has no std::thread). The including file sets mingw_triple first.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${mingw_processor})
set(CMAKE_C_COMPILER ${mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triple}-windres)
set(CMAKE_AR ${mingw_triple}-ar)
set(CMAKE_RANLIB ${mingw_triple}-ranlib)

# Libraries and packages come from the compiler's own tree and from the prefix the
# dependencies were installed into; programs always from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triple} ${MARIVANE_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The checks CMake compiles need the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MARIVANE_WINDOWS_PREFIX)
