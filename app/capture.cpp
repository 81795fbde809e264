#include "app/capture.h"
#include "app/intro.h"
#include "app/png_frames.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "platform/sound_drive.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <unistd.h>

const char* const capture_usage =
    "usage: marivane-capture --out DIR [--frames N] [--fps F] [--start-time T] [--press K]...\n"
    "                        [--audio FILE.wav]\n"
    "  Runs the intro without a display and writes every presented frame as\n"
    "  DIR/frame_NNNNNN.png (640x480, 8-bit indexed with the frame's palette).\n"
    "  --out DIR         folder for the frames (made if needed)\n"
    "  --frames N        stop after N presented frames\n"
    "  --fps F           frames per second of the virtual display (default 60)\n"
    "  --start-time T    the wall clock at start, in seconds since 1970 (default: now)\n"
    "  --press K         a left click after frame K-1 and before frame K (repeatable)\n"
    "  --audio FILE.wav  the music as a 44100 Hz 16-bit stereo WAV, in step with the frames\n"
    "  Without --frames the run ends when the intro closes, so a --press is needed.\n"
    "  --help            this text\n";

namespace {

template <typename Number>
bool parse_number(const char* text, Number min, Number max, Number& out)
{
    const char* end = text + std::strlen(text);
    auto [last, error] = std::from_chars(text, end, out);
    return error == std::errc() && last == end && out >= min && out <= max;
}

struct CaptureRun {
    std::string out_dir;
    uint32_t fps = 60;
    bool audio = false;
    uint32_t written = 0;
    bool failed = false;
};

void write_frame(uint32_t index, const Surface& shown, const Palette& palette, void* user)
{
    auto& run = *static_cast<CaptureRun*>(user);
    if (run.failed) return;
    char name[32];
    std::snprintf(name, sizeof name, "/frame_%06u.png", index);
    if (!write_indexed_png(run.out_dir + name, shown, palette)) {
        std::fprintf(stderr, "marivane-capture: cannot write %s%s: %s\n", run.out_dir.c_str(), name,
                     std::strerror(errno ? errno : EIO));
        run.failed = true;
        i_post_message({msg_close, 0});
        return;
    }
    ++run.written;
    // The samples up to this present, mixed with the volume this frame set.
    if (run.audio) sound_drive_to(sound_frames_for_presents(index, run.fps));
}

bool prepare_folder(const std::string& dir)
{
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (!error && std::filesystem::is_directory(dir, error) && access(dir.c_str(), W_OK) == 0) return true;
    std::fprintf(stderr, "marivane-capture: cannot write to the folder %s: %s\n", dir.c_str(),
                 error ? error.message().c_str() : std::strerror(errno ? errno : ENOTDIR));
    return false;
}

} // namespace

const char* parse_capture_arguments(int argc, const char* const* argv, CaptureOptions& options)
{
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i];
        if (word == "--help" || word == "-h") {
            options.help = true;
            return nullptr;
        }
        if (i + 1 >= argc) return "a value is missing after the last option";
        const char* value = argv[++i];
        if (word == "--out") {
            if (!*value) return "--out needs a folder";
            options.out_dir = value;
        } else if (word == "--frames") {
            if (!parse_number<uint32_t>(value, 1, 100'000'000, options.frames)) return "--frames takes a whole number of at least 1";
        } else if (word == "--fps") {
            if (!parse_number<uint32_t>(value, 1, 1000, options.fps)) return "--fps takes a whole number from 1 to 1000";
        } else if (word == "--start-time") {
            if (!parse_number<int64_t>(value, 0, 253'402'300'799, options.start_time))
                return "--start-time takes whole seconds since 1970";
        } else if (word == "--audio") {
            if (!*value) return "--audio needs a file name";
            options.audio_path = value;
        } else if (word == "--press") {
            uint32_t frame = 0;
            if (!parse_number<uint32_t>(value, 1, 100'000'000, frame)) return "--press takes a frame number of at least 1";
            options.presses.push_back(frame);
        } else {
            return "unknown option";
        }
    }
    if (options.out_dir.empty()) return "--out DIR is required";
    if (options.frames == 0 && options.presses.empty())
        return "without --frames the intro only ends after a --press";
    return nullptr;
}

int run_capture(const CaptureOptions& options)
{
    if (!prepare_folder(options.out_dir)) return 1;
    CaptureRun run{options.out_dir, options.fps, !options.audio_path.empty()};
    headless_reset();
    if (run.audio && !headless_audio_write_wav(options.audio_path.c_str())) return 1;
    headless.fps = options.fps;
    headless.start_time = options.start_time >= 0 ? options.start_time : static_cast<int64_t>(std::time(nullptr));
    headless.present_hook = write_frame;
    headless.present_user = &run;
    for (uint32_t frame : options.presses) headless_post_after(frame - 1, {msg_lbutton_down, 0});
    if (options.frames > 0) headless_post_after(options.frames, {msg_close, 0});
    run_intro();
    if (run.audio && !headless_audio_finish()) return 1;
    if (run.failed) return 1;
    std::printf("wrote %u frames to %s\n", run.written, options.out_dir.c_str());
    return 0;
}
