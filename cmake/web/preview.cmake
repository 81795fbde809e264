# Makes the site's preview still: runs the capture tool up to the chosen frame and
# keeps that one as an 8-bit palette PNG.
#   cmake -DCAPTURE=marivane-capture -DOUTPUT=preview.png -P preview.cmake
include(${CMAKE_CURRENT_LIST_DIR}/preview_frame.cmake)
get_filename_component(frames ${OUTPUT} DIRECTORY)
set(frames ${frames}/preview_frames)
file(REMOVE_RECURSE ${frames})
execute_process(
  COMMAND ${CAPTURE} --start-time ${marivane_preview_start_time} --fps ${marivane_preview_fps}
          --frames ${marivane_preview_frame} --out ${frames}
  OUTPUT_QUIET
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The capture tool could not make the preview (${result})")
endif()
string(LENGTH "${marivane_preview_frame}" digits)
math(EXPR padding "6 - ${digits}")
string(REPEAT 0 ${padding} zeros)
file(COPY_FILE ${frames}/frame_${zeros}${marivane_preview_frame}.png ${OUTPUT})
file(REMOVE_RECURSE ${frames})
