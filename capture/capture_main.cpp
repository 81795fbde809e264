#include "capture/capture.h"
#include "capture/video_encoder.h"
#include "platform/i_system.h"

#include <cstdio>

int main(int argc, char** argv)
{
    // A closed pipe (--video -, --help) or the file size limit is an error to report,
    // not the end of the process with a file cut short.
    i_ignore_write_signals();
    CaptureOptions options;
    std::string problem = parse_capture_arguments(argc, argv, options);
    if (!problem.empty()) {
        std::fprintf(stderr, "marivane-capture: %s\nmarivane-capture: --help lists the options\n", problem.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(capture_usage, stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // A build without the video libraries says so before anything is made.
    if (std::string missing = video_encoder_missing(video_format_of(options.video_path)); !missing.empty()) {
        std::fprintf(stderr, "marivane-capture: %s\n", missing.c_str());
        return 2;
    }
    return run_capture(options);
}
