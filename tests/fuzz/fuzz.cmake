# The fuzz targets: what the intro reads from outside its own resources, that is the
# bitmap decoder, bitmaps and palettes from stray files in the working directory, and
# the module file the sound system loads.
#
# Every input fuzzing ever found is kept in tests/fuzz/regressions/TARGET/ and replayed
# by ctest (fuzz_regressions_TARGET): in a normal build by a driver of our own that
# feeds each file to the target's entry function, in a libFuzzer build by the fuzzer
# itself. The libFuzzer targets need clang:
#   CC=clang CXX=clang++ cmake -DMARIVANE_FUZZ=ON -DMARIVANE_SANITIZE=address ...
# scripts/reliability.sh builds them, seeds them with our own files and runs them.
option(MARIVANE_FUZZ "Build the libFuzzer targets (clang, with MARIVANE_SANITIZE=address)" OFF)

set(fuzz_dir ${CMAKE_CURRENT_LIST_DIR})
set(fuzz_regressions ${fuzz_dir}/regressions)
# A new target's first finding makes the next build configure again.
file(GLOB fuzz_regression_folders CONFIGURE_DEPENDS LIST_DIRECTORIES true ${fuzz_regressions}/*)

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
  add_custom_target(fuzzers)
endif()

# The target's program (the libFuzzer one, or replay_NAME) and its regression test.
function(marivane_fuzz_target name source)
  if(MARIVANE_FUZZ)
    set(program ${name})
    add_executable(${program} ${fuzz_dir}/${source})
    target_compile_options(${program} PRIVATE -fsanitize=fuzzer)
    target_link_options(${program} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzzers ${program})
  else()
    set(program replay_${name})
    add_executable(${program} ${fuzz_dir}/${source} ${fuzz_dir}/replay_main.cpp)
  endif()
  target_link_libraries(${program} PRIVATE marivane_platform_headless)
  if(ARGC GREATER 2)
    target_compile_definitions(${program} PRIVATE ${ARGV2})
  endif()

  set(found ${fuzz_regressions}/${name})
  if(NOT IS_DIRECTORY ${found})
    return()
  endif()
  # libFuzzer takes a folder for a corpus to fuzz from, but runs each file named on
  # its command line once; the driver takes the folder.
  file(GLOB inputs CONFIGURE_DEPENDS ${found}/*)
  if(MARIVANE_FUZZ)
    set(replayed -runs=1 ${inputs})
  else()
    set(replayed ${found})
  endif()
  add_test(NAME fuzz_regressions_${name} COMMAND ${program} -timeout=20 ${replayed})
  set_tests_properties(fuzz_regressions_${name} PROPERTIES LABELS fuzz TIMEOUT 300)
endfunction()

marivane_fuzz_target(fuzz_dib fuzz_bitmap.cpp)
marivane_fuzz_target(fuzz_bitmap_file fuzz_bitmap.cpp FUZZ_BITMAP_FILE)
marivane_fuzz_target(fuzz_image_file fuzz_image_file.cpp)
marivane_fuzz_target(fuzz_module_file fuzz_module_file.cpp)
