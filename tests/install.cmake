# Installation into a temporary prefix, the desktop entry, metainfo, icons and manual
# pages, and the Debian package built from the same rules: its Depends against the
# libraries the programs load, lintian and appstreamcli on it. The programs of an
# optimised build without sanitizers must carry the hardening features too.
if(MARIVANE_SANITIZE STREQUAL "")
  set(install_hardening "$<IF:$<CONFIG:Debug>,plain,hardened>")
else()
  set(install_hardening plain)
endif()
add_test(NAME install_package
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/install_test.sh ${PROJECT_BINARY_DIR} ${install_hardening}
                 ${MARIVANE_APP_ID})
set_tests_properties(install_package PROPERTIES TIMEOUT 300 LABELS "unit;install")

# The shipped programs carry no test hooks (symbols and switch names); the test
# program shows the fault injection's names are still the ones looked for.
add_test(NAME shipped_without_test_hooks
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/shipped_hooks_test.sh $<TARGET_FILE:marivane>
                 $<TARGET_FILE:marivane-capture> $<TARGET_FILE:intro_tests>)
set_tests_properties(shipped_without_test_hooks PROPERTIES LABELS unit)
