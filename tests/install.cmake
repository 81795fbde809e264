# Installation into a temporary prefix, the desktop entry and manual pages, and the
# Debian package built from the same rules.
add_test(NAME install_package
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/install_test.sh ${PROJECT_BINARY_DIR})
set_tests_properties(install_package PROPERTIES TIMEOUT 300 LABELS install)
