# A cross build's build-time program, the resource embedder, made for the build
# machine by a host build of its own (no toolchain file: the machine's compiler).
include(ExternalProject)
set(host_embedder ${PROJECT_BINARY_DIR}/host_tools/embed_resources)
ExternalProject_Add(host_tools
  SOURCE_DIR ${PROJECT_SOURCE_DIR}/tools/embedder
  BINARY_DIR ${PROJECT_BINARY_DIR}/host_tools
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE= -DCMAKE_BUILD_TYPE=Release
  INSTALL_COMMAND ""
  # Its own build decides whether the embedder is out of date.
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${host_embedder})
add_executable(embed_resources IMPORTED GLOBAL)
set_target_properties(embed_resources PROPERTIES IMPORTED_LOCATION ${host_embedder})
add_dependencies(embed_resources host_tools)
