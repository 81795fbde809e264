# Cross-compiling for another Debian architecture with Debian's cross compilers. The
# including file sets linux_debian_arch, linux_triplet (the GNU triplet Debian's
# multiarch folders are named by), linux_processor and linux_qemu (the emulator's
# name for the processor).
# The target's libraries are its multiarch -dev packages, or where
# MARIVANE_LINUX_SYSROOT names a folder, the packages unpacked there
# (cmake/linux/sysroot.sh).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${linux_processor})
set(CMAKE_C_COMPILER ${linux_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${linux_triplet}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${linux_triplet})
set(MARIVANE_LINUX_SYSROOT "" CACHE PATH "The target's libraries unpacked (empty: the multiarch packages)")
set(MARIVANE_LINUX_QEMU qemu-${linux_qemu}-static CACHE STRING "The emulator that runs the target's programs")

# The target's pkg-config files, and none of the build machine's.
set(linux_libraries ${MARIVANE_LINUX_SYSROOT}/usr/lib/${linux_triplet})
set(ENV{PKG_CONFIG_LIBDIR} ${linux_libraries}/pkgconfig:${MARIVANE_LINUX_SYSROOT}/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
if(MARIVANE_LINUX_SYSROOT)
  set(ENV{PKG_CONFIG_SYSROOT_DIR} ${MARIVANE_LINUX_SYSROOT})
  # Libraries and headers from the folder and the compiler's own tree; programs from
  # the build machine. The libraries' own dependencies are in the folder too.
  set(CMAKE_FIND_ROOT_PATH ${MARIVANE_LINUX_SYSROOT} /usr/${linux_triplet})
  set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
  set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
  set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
  set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
  # Some of Debian's libraries are still in /lib.
  set(linux_library_path ${linux_libraries}:${MARIVANE_LINUX_SYSROOT}/lib/${linux_triplet})
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-rpath-link,${linux_library_path}")
endif()
# The checks CMake compiles need the folder too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MARIVANE_LINUX_SYSROOT)
# FFmpeg's -dev packages are not installed for other architectures (their amd64 and
# foreign copies pull in most of a desktop twice): the cross-built capture tool writes
# PNG frames and y4m, and says so for .mp4, .webm and .mkv, as the Windows one does.
set(MARIVANE_VIDEO_ENCODERS OFF CACHE BOOL "Encode --video .mp4/.webm/.mkv through FFmpeg's libraries")
