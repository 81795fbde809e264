# Toolchain for IBM Z Linux (Debian s390x), the big-endian one.
set(linux_triplet s390x-linux-gnu)
set(linux_processor s390x)
set(linux_qemu s390x)
set(linux_debian_arch s390x)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)
