# packaging/: installation into a temporary prefix, the desktop entry, metainfo, icons
# and manual pages, and the Debian package built from the same rules: its Depends
# against the libraries the programs load, lintian and appstreamcli on it. The
# programs of an optimised build without sanitizers must carry the hardening
# features too.
if(MARIVANE_SANITIZE STREQUAL "")
  set(install_hardening "$<IF:$<CONFIG:Debug>,plain,hardened>")
else()
  set(install_hardening plain)
endif()
marivane_test(install_package LABELS unit install TIMEOUT 300
              COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/install_test.sh ${PROJECT_BINARY_DIR} ${install_hardening}
                      ${MARIVANE_APP_ID})

# The shipped programs carry no test hooks (symbols and switch names); a test program
# shows the fault injection's names are still the ones looked for.
marivane_test(shipped_without_test_hooks LABELS unit
              COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/shipped_hooks_test.sh $<TARGET_FILE:marivane>
                      $<TARGET_FILE:marivane-capture> $<TARGET_FILE:app_tests>)

# The Windows and web builds' libraries come from the sources of the installed packages.
marivane_test(cross_source_versions LABELS unit TIMEOUT 60
              COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/cross_source_versions_test.sh ${PROJECT_SOURCE_DIR})
# The notices' writer on a small link map and copyright file.
marivane_test(notices_generator LABELS unit TIMEOUT 60
              COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/notices_generator_test.py ${PROJECT_SOURCE_DIR})

# The release's packages and site zip built twice, in other folders and surroundings,
# compared byte for byte. The site comes from the web_site fixture's ./build-web;
# skipped, saying so, where the web packages are missing.
marivane_test(release_reproducible LABELS release PACKAGES run web REQUIRES web_site TIMEOUT 900
              COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/release_test.sh ${PROJECT_SOURCE_DIR})
