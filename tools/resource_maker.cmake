# A resource maker's own code, named inside `folder` of tools/. What it makes must
# come out byte for byte the same on every build, so no fused multiply-adds may
# change the rounding of its formulas. Included by each maker's file, which the
# cross builds include without tools/CMakeLists.txt.
include_guard(GLOBAL)
function(add_resource_maker_code target folder)
  list(TRANSFORM ARGN PREPEND ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${folder}/)
  target_sources(${target} PRIVATE ${ARGN})
  target_compile_options(${target} PRIVATE -ffp-contract=off)
endfunction()
