# The picture maker for the build machine, from a native build of this project of its
# own (no toolchain file, no intro: the machine's compiler and libraries), in the
# calling make's jobs where the build is made by make.
include(ExternalProject)
set(host_images_dir ${PROJECT_BINARY_DIR}/host_images)
set(host_make_images ${host_images_dir}/tools/make_images)
set(host_images_build ${CMAKE_COMMAND} --build . --target make_images)
if(CMAKE_GENERATOR MATCHES "Makefiles")
  set(host_images_build $(MAKE) make_images)
endif()
ExternalProject_Add(host_images
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${host_images_dir}
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE= -DCMAKE_BUILD_TYPE=Release -DMARIVANE_INTRO=OFF
             -DMARIVANE_TESTS=OFF -DMARIVANE_BENCH=OFF
  BUILD_COMMAND ${host_images_build}
  INSTALL_COMMAND ""
  # Its own build decides whether the program is out of date.
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${host_make_images})
add_executable(make_images IMPORTED GLOBAL)
add_dependencies(make_images host_images)
set_target_properties(make_images PROPERTIES IMPORTED_LOCATION ${host_make_images})
