#include "capture/arguments/capture_args.h"
#include "capture/capture.h"
#include "capture/capture_program.h"
#include "capture/encoders/audio_encoder.h"
#include "capture/encoders/video_encoder.h"
#include "capture/intro_cycles.h"
#include "platform/i_output_file.h"
#include "platform/i_system.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The help or the version; a reader that cannot take it (a full disk) is a failure.
int print_and_exit(const char* text)
{
    std::fputs(text, stdout);
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    capture_message(stderr, "standard output cannot be written (%s)\n", std::strerror(errno));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    // A closed pipe (--video -, --help) or the file size limit is an error to report,
    // not the end of the process with a file cut short.
    i_ignore_write_signals();
    i_utf8_arguments(argc, argv);
    CaptureOptions options;
    std::string problem = parse_capture_arguments(argc, argv, options);
    if (!problem.empty()) {
        // One line a problem, for scripts and logs; the hint only for a person at a terminal.
        capture_message(stderr, "%s\n", problem.c_str());
        if (i_is_terminal(stderr)) capture_message(stderr, "--help lists the options\n");
        return 2;
    }
    if (options.help) return print_and_exit((capture_usage() + cycles_text(options.fps)).c_str());
    if (options.version) return print_and_exit((std::string(capture_program) + " " MARIVANE_VERSION "\n").c_str());
    // A build without the video libraries says so before anything is made.
    std::string missing = video_encoder_missing(options.container);
    if (missing.empty()) missing = audio_encoder_missing(options.audio_format);
    if (!missing.empty()) {
        capture_message(stderr, "%s\n", missing.c_str());
        return 2;
    }
    return run_capture(options);
}
