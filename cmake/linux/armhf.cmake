# Toolchain for 32-bit ARM Linux with hardware floating point (Debian armhf).
set(linux_triplet arm-linux-gnueabihf)
set(linux_processor armv7l)
set(linux_qemu arm)
set(linux_debian_arch armhf)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)
