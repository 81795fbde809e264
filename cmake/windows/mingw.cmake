# Cross-compiling for Windows with Debian's mingw-w64 (the posix threading variant:
# the win32 one has no std::thread). The including file sets mingw_triple and
# mingw_arch first.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${mingw_processor})
set(CMAKE_C_COMPILER ${mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triple}-windres)
set(CMAKE_AR ${mingw_triple}-ar)
set(CMAKE_RANLIB ${mingw_triple}-ranlib)
set(CMAKE_OBJDUMP ${mingw_triple}-objdump)

# No build machine's folder in what is compiled (__FILE__ in the libraries' messages):
# the source tree, the libraries' sources under build-win/deps among it, and the build
# folder all read as ".", so that a build elsewhere gives the same bytes. Options, not
# cached flags, so that a folder configured before gets them too.
get_filename_component(mingw_source_root "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
set(mingw_prefix_maps -ffile-prefix-map=${mingw_source_root}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=.)
add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:${mingw_prefix_maps}>")

# FFmpeg's libraries are not built for Windows: the capture tool there writes PNG
# frames and y4m, and refuses .mp4, .webm and .mkv in one line.
set(MARIVANE_VIDEO_ENCODERS OFF CACHE BOOL "Encode --video .mp4/.webm/.mkv through FFmpeg's libraries")

# The libraries built from Debian's sources (cmake/windows/deps.sh, run by ./build-windows).
get_filename_component(mingw_deps "${CMAKE_CURRENT_LIST_DIR}/../../build-win/deps/${mingw_arch}" ABSOLUTE)
set(MARIVANE_WINDOWS_PREFIX ${mingw_deps} CACHE PATH "The static libraries for Windows: include/, lib/")
# Their pkg-config files, and none of the build machine's.
set(ENV{PKG_CONFIG_LIBDIR} ${MARIVANE_WINDOWS_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# Libraries and packages come from the compiler's own tree and from that prefix;
# programs always from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triple} ${MARIVANE_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The checks CMake compiles need the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MARIVANE_WINDOWS_PREFIX)
