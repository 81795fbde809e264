# The fuzz targets: what the intro reads from outside its own resources, that is the
# bitmap decoder, bitmaps and palettes from stray files in the working directory, and
# the module file the sound system loads.
#
# Every input fuzzing ever found is kept in tests/fuzz/regressions/TARGET/ and replayed
# by ctest (fuzz_regressions_TARGET): in a normal build by a driver of our own that
# feeds each file to the target's entry function, in a libFuzzer build by the fuzzer
# itself. The libFuzzer targets need clang (the preset fuzz builds them in build-fuzz),
# and there ctest also fuzzes (fuzz_run_TARGET, run_fuzzer.sh): seeded and for a fixed
# number of executions each, side by side, from our own files (the fixture fuzz_seeds
# makes them in BUILD/fuzz-seeds) and every input kept; MARIVANE_FUZZ_SECONDS=N makes
# the same tests fuzz N s each at random, with corpora growing in BUILD/fuzz-corpus.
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
  foreach(library marivane_core marivane_platform_shared marivane_sound marivane_headless_backend marivane_headless_audio)
    target_compile_options(${library} PRIVATE -fsanitize=fuzzer-no-link)
  endforeach()
  add_custom_target(fuzzers)
  set(fuzz_seeds ${CMAKE_BINARY_DIR}/fuzz-seeds)
  marivane_test(fuzz_seeds LABELS fuzz long SETUP fuzz_seeds
                COMMAND bash ${fuzz_dir}/make_seeds.sh ${PROJECT_SOURCE_DIR}/resources ${fuzz_seeds})
endif()

# The target's program (the libFuzzer one, or replay_NAME), its regression test and,
# with libFuzzer, its fuzzing from the seeds of SEEDS for EXECUTIONS executions.
function(marivane_fuzz_target name source)
  cmake_parse_arguments(PARSE_ARGV 2 fuzz "" "SEEDS;EXECUTIONS;DEFINE" "")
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
  if(fuzz_DEFINE)
    target_compile_definitions(${program} PRIVATE ${fuzz_DEFINE})
  endif()

  set(found ${fuzz_regressions}/${name})
  if(MARIVANE_FUZZ)
    # No ctest time limit: MARIVANE_FUZZ_SECONDS may ask for hours; the script bounds itself.
    marivane_test(fuzz_run_${name} LABELS fuzz long REQUIRES fuzz_seeds
                  COMMAND bash ${fuzz_dir}/run_fuzzer.sh ${CMAKE_BINARY_DIR} ${name} $<TARGET_FILE:${program}>
                          ${fuzz_seeds}/${fuzz_SEEDS} ${found} ${fuzz_EXECUTIONS})
  endif()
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
  marivane_test(fuzz_regressions_${name} LABELS fuzz TIMEOUT 300 COMMAND ${program} -timeout=20 ${replayed})
endfunction()

# The executions of the seeded runs: at least what each target does in 60 s alone on
# two processors (469,000, 528,000, 97,000 and 227,000 when counted), about a minute
# each on one processor of its own.
marivane_fuzz_target(fuzz_dib fuzz_bitmap.cpp SEEDS dib EXECUTIONS 500000)
marivane_fuzz_target(fuzz_bitmap_file fuzz_bitmap.cpp SEEDS file EXECUTIONS 550000 DEFINE FUZZ_BITMAP_FILE)
marivane_fuzz_target(fuzz_image_file fuzz_image_file.cpp SEEDS file EXECUTIONS 100000)
marivane_fuzz_target(fuzz_module_file fuzz_module_file.cpp SEEDS module EXECUTIONS 250000)
