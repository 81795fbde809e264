# The pictures: rebuilt by the picture maker and checked against resources/.
add_executable(images_test ${CMAKE_CURRENT_LIST_DIR}/images_test.cpp)
target_compile_definitions(images_test PRIVATE
  MAKE_IMAGES_PATH="$<TARGET_FILE:make_images>"
  RESOURCES_DIR="${PROJECT_SOURCE_DIR}/resources")
target_link_libraries(images_test PRIVATE GTest::gtest_main)
add_dependencies(images_test make_images)
gtest_discover_tests(images_test DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit)
