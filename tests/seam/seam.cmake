# The faults the tests inject into the headless backend: a virtual device that fails
# when told, in place of the backend's own. Linked by the test programs only; they
# include it as "seam/headless_faults.h".
add_library(marivane_test_seam OBJECT ${CMAKE_CURRENT_LIST_DIR}/headless_faults.cpp)
target_include_directories(marivane_test_seam PUBLIC ${PROJECT_SOURCE_DIR}/tests PRIVATE ${PROJECT_SOURCE_DIR})
