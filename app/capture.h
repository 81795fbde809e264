// The capture tool: the whole intro on the headless backend, every presented frame
// written as an indexed PNG, at a fixed virtual frame rate.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct CaptureOptions {
    std::string out_dir;
    uint32_t frames = 0;        // 0: until the intro closes by itself
    uint32_t fps = 60;
    int64_t start_time = -1;    // -1: the real current time
    std::vector<uint32_t> presses;
    std::string audio_path;     // the music as a WAV file, mixed in step with the frames
    bool help = false;
};

// Null when the arguments are sound, else what is wrong with them.
const char* parse_capture_arguments(int argc, const char* const* argv, CaptureOptions& options);
extern const char* const capture_usage;
// The exit code: 0 done, 1 the folder cannot be written.
int run_capture(const CaptureOptions& options);
