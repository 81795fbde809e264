# The package is the target architecture's, and so are the libraries dpkg-shlibdeps
# reads its Depends from (cmake/package_needs.cmake hands it the architecture).
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${linux_debian_arch})
