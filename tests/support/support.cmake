# What the test programs of several folders share: the intro set up on the headless
# backend (intro_fixture.h) and drawn boxes (drawn_box.h).
add_library(marivane_test_support INTERFACE)
target_include_directories(marivane_test_support INTERFACE ${CMAKE_CURRENT_LIST_DIR})
