# The site's build-time programs, made for the build machine as the resource
# embedder is (cmake/host_tools.cmake): the picture maker draws the icons, the
# capture tool the preview still. Both come from a native build of this project of
# their own (no toolchain file: the machine's compiler and libraries).
include(ExternalProject)
set(host_programs_dir ${PROJECT_BINARY_DIR}/host_programs)
set(host_make_images ${host_programs_dir}/tools/make_images)
set(host_capture ${host_programs_dir}/marivane-capture)
# Only the two programs, in the calling make's jobs where the build is made by make.
set(host_programs_build ${CMAKE_COMMAND} --build . --target make_images marivane-capture)
if(CMAKE_GENERATOR MATCHES "Makefiles")
  set(host_programs_build $(MAKE) make_images marivane-capture)
endif()
ExternalProject_Add(host_programs
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${host_programs_dir}
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE= -DCMAKE_BUILD_TYPE=Release
             -DMARIVANE_TESTS=OFF -DMARIVANE_BENCH=OFF
  BUILD_COMMAND ${host_programs_build}
  INSTALL_COMMAND ""
  # Its own build decides whether the programs are out of date.
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${host_make_images} ${host_capture})
foreach(program make_images marivane-capture)
  add_executable(${program} IMPORTED GLOBAL)
  add_dependencies(${program} host_programs)
endforeach()
set_target_properties(make_images PROPERTIES IMPORTED_LOCATION ${host_make_images})
set_target_properties(marivane-capture PROPERTIES IMPORTED_LOCATION ${host_capture})
