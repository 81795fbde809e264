# valgrind's memcheck over a capture, in a build without sanitizers (valgrind cannot
# run their programs); skipped where valgrind is not installed.
if(MARIVANE_SANITIZE STREQUAL "")
  add_test(NAME memcheck COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/memcheck.sh $<TARGET_FILE:marivane-capture>)
  set_tests_properties(memcheck PROPERTIES TIMEOUT 1200 LABELS long SKIP_RETURN_CODE 77)
endif()
