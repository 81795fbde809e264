# The Windows package, marivane-VERSION-windows-ARCH.zip at the top of the source
# tree (CPack's ZIP generator), everything in one folder of the same name: the
# programs (the intro also as the screensaver marivane.scr), the texts for Windows
# users (these with the version filled in and Windows line ends) and the notices of the libraries the programs contain, written
# again in a fixed form (same_zip.py). Every build checks first that the programs
# import only system DLLs.

# The 32-bit package is the intro alone: captures are made on 64-bit systems.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(windows_arch x86_64)
  set(windows_programs marivane marivane-capture)
else()
  set(windows_arch i686)
  set(windows_programs marivane)
endif()

# The texts, converted when they change (they are read while configuring).
set(windows_texts cmake/windows/README.txt README.txt cmake/windows/RUNNING.txt RUNNING.txt
                  cmake/windows/LICENSE.txt LICENSE.txt)
# LICENSE.txt says what covers what, then gives the project's licence in full.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE project_licence)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
set(windows_text_dir ${PROJECT_BINARY_DIR}/package_texts)
while(windows_texts)
  list(POP_FRONT windows_texts source name)
  file(READ ${PROJECT_SOURCE_DIR}/${source} text)
  string(CONFIGURE "${text}" text @ONLY)
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${windows_text_dir}/${name} "${text}")
  install(FILES ${windows_text_dir}/${name} DESTINATION .)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${source})
endwhile()

function(marivane_windows_package)
  if(NOT windows_arch STREQUAL "x86_64")
    set_target_properties(marivane-capture PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
  install(TARGETS ${windows_programs} RUNTIME DESTINATION .)
  # The same program as the screensaver: Windows goes by the .scr name, and so does it.
  install(FILES $<TARGET_FILE:marivane> DESTINATION . RENAME marivane.scr)
  # Only DLLs every Windows has: nothing from the compiler or the libraries may be
  # left for the user to find. The stamp is written only when the check passes.
  set(stamp ${PROJECT_BINARY_DIR}/system_dlls.stamp)
  list(TRANSFORM windows_programs PREPEND "$<TARGET_FILE:" OUTPUT_VARIABLE program_files)
  list(TRANSFORM program_files APPEND ">")
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} "-DPROGRAMS=${program_files}" -DSTAMP=${stamp}
            -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/system_dlls.cmake
    DEPENDS ${windows_programs} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/system_dlls.cmake
    COMMENT "Checking that the programs import only system DLLs"
    VERBATIM)
  add_custom_target(system_dlls ALL DEPENDS ${stamp})

  # The notices of the libraries the programs really contain, from their link maps.
  set(notices ${windows_text_dir}/THIRD-PARTY-NOTICES.txt)
  set(maps "")
  foreach(program IN LISTS windows_programs)
    list(APPEND maps ${program}.exe=${PROJECT_BINARY_DIR}/${program}.map)
  endforeach()
  add_custom_command(
    OUTPUT ${notices}
    COMMAND python3 ${PROJECT_SOURCE_DIR}/scripts/third_party_notices.py --crlf ${notices}
            ${MARIVANE_WINDOWS_PREFIX}/.sources ${MARIVANE_WINDOWS_PREFIX}/../src ${maps}
    DEPENDS ${windows_programs} ${PROJECT_SOURCE_DIR}/scripts/third_party_notices.py
    COMMENT "Writing the third-party notices"
    VERBATIM)
  add_custom_target(third_party_notices ALL DEPENDS ${notices})
  install(FILES ${notices} DESTINATION .)
endfunction()
cmake_language(DEFER CALL marivane_windows_package)

set(CPACK_GENERATOR ZIP)
# CPack's zip keeps each file's time, owner and umask's modes: it is written again.
find_program(MARIVANE_PYTHON python3 REQUIRED)
set(CPACK_MARIVANE_PYTHON ${MARIVANE_PYTHON})
set(CPACK_MARIVANE_SAME_ZIP ${PROJECT_SOURCE_DIR}/scripts/same_zip.py)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/same_zip.cmake)
set(CPACK_PACKAGE_FILE_NAME marivane-${PROJECT_VERSION}-windows-${windows_arch})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_SOURCE_DIR})
include(CPack)
