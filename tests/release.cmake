# The release's packages and site zip built twice, in other folders and surroundings,
# compared byte for byte. The site comes from the web_site fixture's ./build-web;
# skipped, saying so, where the web packages are missing.
include(${CMAKE_CURRENT_LIST_DIR}/cross_test.cmake)
cross_test(release_reproducible release PACKAGES run web REQUIRES web_site TIMEOUT 900
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/release_test.sh ${PROJECT_SOURCE_DIR})
