# Run by CPack once it has written the zip (CPACK_POST_BUILD_SCRIPTS): the zip written
# again with fixed order, times and modes (same_zip.py).
foreach(zip IN LISTS CPACK_PACKAGE_FILES)
  execute_process(COMMAND ${CPACK_MARIVANE_PYTHON} ${CPACK_MARIVANE_SAME_ZIP} ${zip} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "Could not write ${zip} again: ${failed}")
  endif()
endforeach()
