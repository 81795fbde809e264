# A Linux cross build (cmake/linux/cross.cmake): the picture maker that draws the
# package's icons runs on the build machine, and a launcher runs this build's
# programs there under qemu. The capture tool's build alone (the big-endian check's)
# makes the picture and music makers for the target too, to show that they write the
# same files there.
if(MARIVANE_INTRO)
  include(${CMAKE_CURRENT_LIST_DIR}/host_images.cmake)
  include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
else()
  include(${PROJECT_SOURCE_DIR}/tools/images.cmake)
  include(${PROJECT_SOURCE_DIR}/tools/music.cmake)
endif()

# BUILD_FOLDER/emulated PROGRAM ARGUMENTS...: the target's loader and libraries are the
# multiarch packages' (found where a native program's are), or the unpacked folder's
# with the compiler's own C library.
set(emulated ${PROJECT_BINARY_DIR}/emulated)
if(MARIVANE_LINUX_SYSROOT)
  set(emulated_command "env LD_LIBRARY_PATH=${linux_library_path} ${MARIVANE_LINUX_QEMU} -L /usr/${linux_triplet}")
else()
  set(emulated_command "${MARIVANE_LINUX_QEMU}")
endif()
file(CONFIGURE OUTPUT ${emulated} CONTENT "#!/bin/sh\nexec ${emulated_command} \"$@\"\n")
file(CHMOD ${emulated} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
