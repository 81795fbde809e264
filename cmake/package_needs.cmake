# Read by cpack before it makes a package: the Debian package needs dpkg-shlibdeps
# for its Depends, and is not made without it.
cmake_policy(SET CMP0109 NEW) # a program that cannot be run is not found
if(CPACK_GENERATOR STREQUAL "DEB")
  find_program(SHLIBDEPS_EXECUTABLE dpkg-shlibdeps)
  if(NOT SHLIBDEPS_EXECUTABLE)
    message(FATAL_ERROR "The Debian package needs dpkg-shlibdeps to find its dependencies: "
                        "install the package dpkg-dev (apt-get install dpkg-dev) and make it again.")
  endif()
endif()
