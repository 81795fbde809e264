// The capture tool's command line: every option, its range, and a message that
// names the option and the value for each thing that can be wrong.
#include "capture/capture.h"

#include <charconv>
#include <cstring>

const char* const capture_usage =
    "usage: marivane-capture (--out DIR | --video FILE) [options]\n"
    "  Runs the intro without a display, as fast as the machine allows, and keeps\n"
    "  every presented frame: as a finished video with its music, or as PNG frames\n"
    "  or a y4m stream, after which it prints one ffmpeg command line that joins\n"
    "  them and the music into a video.\n"
    "  --out DIR          each frame as DIR/frame_NNNNNN.png (8-bit indexed with the\n"
    "                     frame's palette); the folder is made if needed\n"
    "  --video FILE       one video with the music, by the name's ending: .mp4 (H.264\n"
    "                     CRF 18 and AAC 192 kb/s, BT.709), .webm (VP9 and Opus),\n"
    "                     .mkv (FFV1 and FLAC, every pixel's colour exact); any\n"
    "                     other name (.y4m) is one YUV4MPEG2 stream without sound\n"
    "                     (4:4:4, BT.709, limited range); - writes that to standard\n"
    "                     output, for a pipe\n"
    "  --frames N         stop after N presented frames\n"
    "  --press K          a left click after frame K-1 and before frame K (repeatable):\n"
    "                     in the show it starts the 128-frame farewell\n"
    "  --fps F            frames per second of the virtual display, 1 to 1000: a whole\n"
    "                     number, a fraction N/D (60000/1001) or a decimal (59.94 is\n"
    "                     60000/1001, 29.97 and 23.976 likewise; default 60)\n"
    "  --scale N          every pixel as an N x N block, 1 to 8 (default 1; 3 gives\n"
    "                     1920x1440)\n"
    "  --audio FILE.wav   the music as a 44100 Hz 16-bit stereo WAV, in step with\n"
    "                     the frames\n"
    "  --start-time T     the wall clock at start, in seconds since 1970 (default\n"
    "                     now); the same T gives the same frames\n"
    "  --threads N        encoder threads, 1 to 16 (default: 2 to 4, by processors)\n"
    "  --overwrite, -y    replace the frame files in DIR, the video file and the WAV\n"
    "                     of an earlier run (without it they are left alone and the\n"
    "                     capture does not start)\n"
    "  --help, -h         this text\n"
    "  An option's value may also follow an equals sign: --frames=600.\n"
    "  Without --frames the run ends when the intro closes, so a --press is needed.\n"
    "  On a terminal a progress line runs on standard error. Ctrl+C (or SIGTERM,\n"
    "  SIGHUP) ends the run after the frame in hand, with every file complete.\n"
    "  Exit status: 0 done, 1 an output could not be written, 2 bad arguments,\n"
    "  128 + the signal number when a signal ended the run.\n";

namespace {

template <typename Number>
bool parse_number(const char* text, Number min, Number max, Number& out)
{
    const char* end = text + std::strlen(text);
    Number value{};
    auto [last, error] = std::from_chars(text, end, value);
    if (error != std::errc() || last != end || value < min || value > max) return false;
    out = value;
    return true;
}

template <typename Number>
std::string number_option(const std::string& option, const char* value, Number min, Number max, Number& out,
                          const char* what)
{
    if (parse_number(value, min, max, out)) return {};
    return option + " takes " + what + " from " + std::to_string(min) + " to " + std::to_string(max) + ", not '" +
           value + "'";
}

std::string text_option(const std::string& option, const char* value, std::string& out, const char* what)
{
    if (!*value) return option + " needs " + what;
    out = value;
    return {};
}

std::string add_press(const char* value, CaptureOptions& options)
{
    uint32_t frame = 0;
    std::string problem = number_option<uint32_t>("--press", value, 1, 100'000'000, frame, "a frame number");
    if (problem.empty()) options.presses.push_back(frame);
    return problem;
}

std::string rate_option(const char* value, CaptureOptions& options)
{
    if (parse_frame_rate(value, options.fps)) return {};
    return std::string("--fps takes frames per second from 1 to 1000: a whole number, N/D with terms up to ") +
           std::to_string(max_rate_term) + " or a decimal with up to 3 places, not '" + value + "'";
}

struct OptionRule {
    const char* name;
    std::string (*parse)(const char* value, CaptureOptions& options);
    bool repeatable = false;
};

const OptionRule option_rules[] = {
    {"--out", [](const char* v, CaptureOptions& o) { return text_option("--out", v, o.out_dir, "a folder name"); }},
    {"--video",
     [](const char* v, CaptureOptions& o) {
         return text_option("--video", v, o.video_path, "a file name, or - for standard output");
     }},
    {"--audio",
     [](const char* v, CaptureOptions& o) {
         if (std::strcmp(v, "-") == 0) return std::string("--audio needs a file: its header is written last, so not to a pipe");
         return text_option("--audio", v, o.audio_path, "a file name");
     }},
    {"--frames",
     [](const char* v, CaptureOptions& o) {
         return number_option<uint32_t>("--frames", v, 1, 100'000'000, o.frames, "a frame count");
     }},
    {"--fps", rate_option},
    {"--scale", [](const char* v, CaptureOptions& o) { return number_option<int32_t>("--scale", v, 1, 8, o.scale, "a whole number"); }},
    {"--threads",
     [](const char* v, CaptureOptions& o) { return number_option<uint32_t>("--threads", v, 1, 16, o.threads, "a whole number"); }},
    {"--start-time",
     [](const char* v, CaptureOptions& o) {
         return number_option<int64_t>("--start-time", v, 0, 253'402'300'799, o.start_time, "seconds since 1970");
     }},
    {"--press", add_press, true},
};
constexpr size_t rule_count = sizeof option_rules / sizeof option_rules[0];

const OptionRule* find_rule(const std::string& name)
{
    for (const OptionRule& rule : option_rules)
        if (name == rule.name) return &rule;
    return nullptr;
}

// The options without a value.
bool is_flag(const std::string& name, bool CaptureOptions::*&flag)
{
    if (name == "--help" || name == "-h") flag = &CaptureOptions::help;
    else if (name == "--overwrite" || name == "-y") flag = &CaptureOptions::overwrite;
    else return false;
    return true;
}

// "--frames=600" as the option and its value; other words as they are.
struct Word {
    std::string name;
    const char* inline_value = nullptr;
};

Word split_word(const char* text)
{
    const char* equals = std::strchr(text, '=');
    if (std::strncmp(text, "--", 2) != 0 || !equals) return {text, nullptr};
    return {std::string(text, equals), equals + 1};
}

// What the options say together.
std::string check_combination(const CaptureOptions& options)
{
    if (options.out_dir.empty() && options.video_path.empty())
        return "say where the frames go: --out DIR for PNG files or --video FILE.y4m for one stream";
    if (!options.out_dir.empty() && !options.video_path.empty())
        return "--out and --video are alternatives: give one of them";
    if (options.frames == 0 && options.presses.empty())
        return "without --frames the intro only ends after a --press";
    for (uint32_t press : options.presses)
        if (options.frames > 0 && press > options.frames)
            return "--press " + std::to_string(press) + " comes after the last frame (--frames " +
                   std::to_string(options.frames) + ")";
    if (!options.audio_path.empty() && options.audio_path == options.video_path)
        return "--audio and --video name the same file";
    return {};
}

} // namespace

std::string parse_capture_arguments(int argc, const char* const* argv, CaptureOptions& options)
{
    bool given[rule_count] = {};
    for (int i = 1; i < argc; ++i) {
        Word word = split_word(argv[i]);
        bool CaptureOptions::*flag = nullptr;
        if (is_flag(word.name, flag)) {
            if (word.inline_value) return word.name + " takes no value";
            options.*flag = true;
            if (options.help) return {};
            continue;
        }
        const OptionRule* rule = find_rule(word.name);
        if (!rule) return "unknown option '" + word.name + "'";
        const char* value = word.inline_value;
        if (!value && i + 1 >= argc) return word.name + " needs a value";
        if (!value) value = argv[++i];
        bool& seen = given[rule - option_rules];
        if (seen && !rule->repeatable) return word.name + " is given twice";
        seen = true;
        if (std::string problem = rule->parse(value, options); !problem.empty()) return problem;
    }
    return check_combination(options);
}
