// The encoder command line printed at the end of a capture: ffmpeg joining the
// frames (the PNG sequence or the y4m file) and the WAV into an H.264/AAC video
// with the capture's frame rate, tagged BT.709 so players show the colours right,
// its words quoted for the system's command interpreter (platform/i_command_line.h).
#pragma once
#include "capture/arguments/capture_options.h"

#include <string>

// The video's name: beside the frames folder or the y4m file, ending in .mp4.
std::string video_file_name(const CaptureOptions& options);
// The whole command. For a stream on standard output it is the encoder's end of
// the pipe, reading standard input (and the WAV as it grows).
std::string encoder_command(const CaptureOptions& options);
