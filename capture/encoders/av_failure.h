// One line for a step of FFmpeg's libraries that failed on a file: what, which file,
// and the libraries' own reason.
#pragma once
#include "capture/capture_program.h"

extern "C" {
#include <libavutil/error.h>
}

#include <string>

inline void say_av_failure(const char* what, const std::string& name, int error)
{
    char reason[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, reason, sizeof reason);
    capture_message(stderr, "cannot %s %s: %s\n", what, name.c_str(), reason);
}
