# The package is the target architecture's. dpkg-shlibdeps reads the programs' own
# machine type, so it takes their libraries from that architecture's installed
# multiarch packages.
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${linux_debian_arch})
