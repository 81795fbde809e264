#include "app/capture.h"

#include <cstdio>

int main(int argc, char** argv)
{
    CaptureOptions options;
    if (const char* problem = parse_capture_arguments(argc, argv, options)) {
        std::fprintf(stderr, "marivane-capture: %s\n%s", problem, capture_usage);
        return 2;
    }
    if (options.help) {
        std::fputs(capture_usage, stdout);
        return 0;
    }
    return run_capture(options);
}
