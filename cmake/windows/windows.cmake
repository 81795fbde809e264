# The Windows build (cross-compiled with mingw-w64: the presets win64 and win32,
# which ./build-windows runs; the ports are platform/win32/ and platform/sdl/),
# self-contained executables, version information in both and the icon in the
# intro's (program.rc.in), and the zip (package.cmake).

enable_language(RC)
# libxmp is linked statically; without this its header asks for the DLL's imports.
add_compile_definitions(BUILDING_STATIC _WIN32_WINNT=0x0601 UNICODE _UNICODE)
# The hardening Windows knows: stack protector, and (ld's default, said here so that
# it stays) address-space randomisation and no executable data.
add_compile_options(-fstack-protector-strong)
add_link_options(-fstack-protector-strong -Wl,--dynamicbase,--nxcompat)
# No DLL beyond the system's: the C and C++ runtimes and winpthreads built in.
add_link_options(-static -static-libgcc -static-libstdc++ $<$<CONFIG:Release>:-s>)
# The same bytes from every build of a commit: no link time in the PE header.
add_link_options(-Wl,--no-insert-timestamp)

function(marivane_windows_targets)
  # The fish marks the program to start with a double click; the capture tool is
  # started from a command prompt and keeps the console program's icon.
  marivane_program_resources(marivane "Marivane demo intro" ${PROJECT_SOURCE_DIR}/resources/icon.ico)
  marivane_program_resources(marivane-capture "Marivane capture tool" "")
  # A window program: no console opens beside it. The capture tool stays a console one.
  set_target_properties(marivane PROPERTIES WIN32_EXECUTABLE ON)
  # The link maps say which libraries each program took in, for its notices (package.cmake).
  foreach(program marivane marivane-capture)
    target_link_options(${program} PRIVATE -Wl,-Map=${PROJECT_BINARY_DIR}/${program}.map)
  endforeach()
endfunction()

# The version information of a program: the project's version, and the copyright
# line of the licence.
function(marivane_program_resources program_name program_description icon)
  file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE program_copyright REGEX "^Copyright " LIMIT_COUNT 1)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
  string(REPLACE "." ";" version_numbers "${PROJECT_VERSION}")
  list(LENGTH version_numbers count)
  while(count LESS 4)
    list(APPEND version_numbers 0)
    math(EXPR count "${count} + 1")
  endwhile()
  string(REPLACE ";" "," version_numbers "${version_numbers}")
  set(program_file ${program_name}.exe)
  set(program_icon "")
  if(icon)
    set(program_icon "101 ICON \"${icon}\"")
  endif()
  # Written only when it changes, so that a new configure does not link the program again.
  set(script ${PROJECT_BINARY_DIR}/${program_name}.rc)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/program.rc.in ${script} @ONLY)
  if(icon)
    set_source_files_properties(${script} PROPERTIES OBJECT_DEPENDS ${icon})
  endif()
  target_sources(${program_name} PRIVATE ${script})
endfunction()
# The targets exist once the rest of the top-level file has run.
cmake_language(DEFER CALL marivane_windows_targets)
include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
