# Toolchain for 64-bit ARM Linux (Debian arm64).
set(linux_triplet aarch64-linux-gnu)
set(linux_processor aarch64)
set(linux_qemu aarch64)
set(linux_debian_arch arm64)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)
