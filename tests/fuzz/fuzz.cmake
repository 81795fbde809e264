# libFuzzer targets for what the intro reads from outside its own resources: the
# bitmap decoder, bitmaps and palettes from stray files in the working directory, and
# the module file the sound system loads. Configure with clang:
#   CC=clang CXX=clang++ cmake -DMARIVANE_FUZZ=ON -DMARIVANE_SANITIZE=address ...
# scripts/reliability.sh builds them, seeds them with our own files and runs them.
option(MARIVANE_FUZZ "Build the libFuzzer targets (clang, with MARIVANE_SANITIZE=address)" OFF)
if(MARIVANE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "MARIVANE_FUZZ needs clang: configure with CC=clang CXX=clang++")
  endif()
  if(NOT MARIVANE_SANITIZE STREQUAL "address")
    message(FATAL_ERROR "MARIVANE_FUZZ needs -DMARIVANE_SANITIZE=address")
  endif()
  # Coverage feedback from the code under test, not only from the targets themselves.
  foreach(library marivane_core marivane_sound marivane_platform_headless)
    target_compile_options(${library} PRIVATE -fsanitize=fuzzer-no-link)
  endforeach()

  set(fuzz_dir ${CMAKE_CURRENT_LIST_DIR})
  function(marivane_fuzzer name source)
    add_executable(${name} ${fuzz_dir}/${source})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE marivane_platform_headless)
  endfunction()

  marivane_fuzzer(fuzz_dib fuzz_bitmap.cpp)
  marivane_fuzzer(fuzz_bitmap_file fuzz_bitmap.cpp)
  target_compile_definitions(fuzz_bitmap_file PRIVATE FUZZ_BITMAP_FILE)
  marivane_fuzzer(fuzz_image_file fuzz_image_file.cpp)
  marivane_fuzzer(fuzz_module_file fuzz_module_file.cpp)
  add_custom_target(fuzzers DEPENDS fuzz_dib fuzz_bitmap_file fuzz_image_file fuzz_module_file)
endif()
