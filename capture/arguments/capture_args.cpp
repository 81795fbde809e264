// The capture tool's command line: every option, its range, and a message that
// names the option and the value for each thing that can be wrong.
#include "capture/arguments/capture_args.h"
#include "capture/arguments/capture_size.h"
#include "capture/arguments/video_format.h"
#include "capture/encoders/video_encoder.h"
#include "platform/i_output_file.h"

#include <charconv>
#include <cstring>

namespace {

// The help names only what this build writes: the encoded videos where it has them.
struct UsageForms {
    const char* with_videos;
    const char* without;
};

const UsageForms usage_intro = {
    "  every presented frame: as a finished video with its music, or as PNG frames\n"
    "  or a y4m stream, after which it prints (on standard error) one ffmpeg\n"
    "  command line that joins them and the music into a video.\n",
    "  every presented frame as PNG frames or a y4m stream, after which it prints\n"
    "  (on standard error) one ffmpeg command line that joins them and the music\n"
    "  into a video.\n"};
const UsageForms usage_video = {
    "  --video FILE       one video with the music, by the name's ending: .mp4 (H.264\n"
    "                     CRF 18, AAC 48 kHz, BT.709), .webm (VP9 and Opus),\n"
    "                     .mkv (FFV1 and FLAC, every pixel's colour exact); any\n"
    "                     other name (.y4m) is one YUV4MPEG2 stream without sound\n",
    "  --video FILE       one YUV4MPEG2 stream (.y4m) without sound\n"};
// Both forms carry on from the comma that ends the --size line in build_usage, so they must read
// as the rest of that sentence.
const UsageForms usage_size = {
    "                     even for an .mp4: the picture at the largest whole scale\n"
    "                     that fits, centred on black (instead of --scale); PNG\n"
    "                     frames are then RGB\n",
    "                     the picture at the largest whole scale that fits, centred\n"
    "                     on black (instead of --scale); PNG frames are then RGB\n"};
const UsageForms usage_audio = {
    "                     the frames; FILE.flac for FLAC (the same samples); alone,\n"
    "                     without --out or --video, the music only (no pictures)\n",
    "                     the frames; alone, without --out or --video, the music\n"
    "                     only (no pictures)\n"};
// The line before it in build_usage has no line break, so each form brings its own: the first
// after a semicolon, the second at once.
const UsageForms usage_poster = {
    ";\n"
    "                     also the .mp4's or .mkv's cover\n"
    "  --quality Q        an .mp4's or .webm's: web (smaller), high (default) or\n"
    "                     archive (near-lossless, larger); the .mkv is lossless\n",
    "\n"};
const UsageForms usage_manifest = {
    "                     stereo samples (- when the run mixes no music: without\n"
    "                     --audio and with no .mp4, .webm or .mkv); the first line\n",
    "                     stereo samples (- when the run mixes no music: without\n"
    "                     --audio); the first line\n"};

std::string build_usage()
{
    // One missing encoder is enough to choose the shorter texts: the three formats are offered
    // together or not at all. video_encoder_missing answers with an empty text when the encoder is
    // there.
    bool videos = true;
    for (VideoFormat format : {VideoFormat::mp4, VideoFormat::webm, VideoFormat::mkv})
        videos = videos && video_encoder_missing(format).empty();
    auto form = [videos](const UsageForms& forms) { return std::string(videos ? forms.with_videos : forms.without); };
    return "usage: marivane-capture (--out DIR | --video FILE | --audio FILE) [options]\n"
           "  Runs the intro without a display, as fast as the machine allows, and keeps\n" +
           form(usage_intro) +
           "  --out DIR          each frame as DIR/frame_NNNNNN.png (8-bit indexed with the\n"
           "                     frame's palette); the folder is made if needed\n" +
           form(usage_video) +
           "                     (4:4:4, BT.709, limited range); - writes that to standard\n"
           "                     output, for a pipe\n"
    "  --frames N         stop after N presented frames\n"
    "  --from T           write from the first frame that starts at or after T\n"
    "                     (frame ceil(T x fps) + 1), the music cut to match; the\n"
    "                     frames before it are still run (the show depends on\n"
    "                     them) but not written. T in seconds (12.5), m:ss (1:30,\n"
    "                     1:30.5) or frames (90f: the instant after frame 90)\n"
    "  --duration D       write the frames that start within D after --from (or 0),\n"
    "                     then stop; D written as T (instead of --frames)\n"
    "  --press K          a left click after frame K-1 and before frame K (repeatable):\n"
    "                     in the show it starts the 128-frame farewell\n"
    "  --press-at T       a left click at T, before the first frame that starts at\n"
    "                     or after it (repeatable): at 60 fps, --press-at 60 is\n"
    "                     --press 3601\n"
    "  --fps F            frames per second of the virtual display, 1 to 1000: a whole\n"
    "                     number, a fraction N/D (60000/1001) or a decimal (59.94 is\n"
    "                     60000/1001, 29.97 and 23.976 likewise; default 60)\n"
    "  --scale N          every pixel as an N x N block, 1 to 8 (default 1; 3 gives\n"
    "                     1920x1440)\n"
    "  --size WxH         frames of W x H (also 1080p, 4k), 640x480 to 7680x4320,\n" +
           form(usage_size) +
    "  --fit whole|sharp  how the picture fills the --size frame: whole (default), at\n"
    "                     the largest whole scale, every pixel a square block; or\n"
    "                     sharp, filling its width or height at any scale (1080x1920:\n"
    "                     1.6875), each pixel's edges blended with its neighbour's by\n"
    "                     the area they cover; PNG frames are RGB either way\n"
    "  --audio FILE.wav   the music as a 44100 Hz 16-bit stereo WAV, in step with\n" +
           form(usage_audio) +
    "  --manifest FILE    a line for each frame written: its number, its start in\n"
    "                     seconds (an exact fraction), and SHA-256 digests of its\n"
    "                     RGB picture at the output's size and of its 16-bit\n" +
           form(usage_manifest) +
    "                     names the options that make the same frames again\n"
    "  --start-time T     what the intro's wall clock reads at its start, in seconds\n"
    "                     since 1970 (default now); the same T gives the same frames.\n"
    "                     It sets the clock, not a position: not a seek (see --from)\n"
    "  --poster FILE.png  the frame one second into the show (at 60 fps the 280th),\n"
    "                     or the frame written nearest it, as a PNG like --out's" +
           form(usage_poster) +    "  --threads N        encoder threads, 1 to 16 (default: 2 to 4, by processors)\n"
    "  --overwrite, -y    replace the frame files in DIR, the video file, the WAV and\n"
    "                     the manifest\n"
    "                     of an earlier run (without it they are left alone and the\n"
    "                     capture does not start)\n"
    "  --help, -h         this text\n"
    "  --version          the version\n"
    "  An option's value may also follow an equals sign: --frames=600.\n"
    "  Without --frames or --duration the run ends when the intro closes, so a\n"
    "  --press (or --press-at) is needed.\n"
    "  Without --audio the intro runs muted: no music is unpacked or mixed, and\n"
    "  the frames are the same.\n"
    "  On a terminal a progress line runs on standard error, with the time left\n"
    "  when the end is known (--frames, --duration, or a press: its farewell ends\n"
    "  the intro 128 frames on). At the end a summary there gives the frames, their\n"
    "  length, the bytes written, the speed and the options that repeat the run\n"
    "  (--start-time as it was resolved, --fps, --press); standard output carries\n"
    "  only the stream of --video -. Ctrl+C (or SIGTERM,\n"
    "  SIGHUP) ends the run after the frame in hand, with every file complete.\n"
    "  Exit status: 0 done, 1 an output could not be written, 2 bad arguments,\n"
    "  128 + the signal number when a signal ended the run.\n";
}

} // namespace

const std::string& capture_usage()
{
    static const std::string usage = build_usage();
    return usage;
}

namespace {

// The highest frame number accepted, well inside uint32_t: settle_times computes in 64 bits,
// compares with this and only then narrows.
constexpr uint32_t max_frame = 100'000'000;

// Accepts the text only when the whole of it is one number in range. std::from_chars skips no
// spaces and takes no plus sign, reports an empty text or an overflow as an error, and stops at
// the first character that does not fit, so 12x fails because last is not end. On failure out
// keeps its old value.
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

// Returns an empty text on success and the complaint otherwise, the convention the other option
// functions and parse_capture_arguments follow. With --scale 9 the result is: --scale takes a
// whole number from 1 to 8, not '9'.
template <typename Number>
std::string number_option(const std::string& option, const char* value, Number min, Number max, Number& out,
                          const char* what)
{
    if (parse_number(value, min, max, out)) return {};
    return option + " takes " + what + " from " + std::to_string(min) + " to " + std::to_string(max) + ", not '" +
           value + "'";
}

// An empty value, as in --out= or a quoted empty word, is refused here, because decide_output and
// check_combination read an empty path as an option that was not given.
std::string text_option(const std::string& option, const char* value, std::string& out, const char* what)
{
    if (!*value) return option + " needs " + what;
    out = value;
    return {};
}

// Presses are appended in the order given, neither sorted nor freed of duplicates; a refused value
// adds nothing.
std::string add_press(const char* value, CaptureOptions& options)
{
    uint32_t frame = 0;
    std::string problem = number_option<uint32_t>("--press", value, 1, max_frame, frame, "a frame number");
    if (problem.empty()) options.presses.push_back(frame);
    return problem;
}

std::string rate_option(const char* value, CaptureOptions& options)
{
    if (parse_frame_rate(value, options.fps)) return {};
    return std::string("--fps takes frames per second from 1 to 1000: a whole number, N/D with terms up to ") +
           std::to_string(max_rate_term) + " or a decimal with up to 3 places, not '" + value + "'";
}

std::string time_option(const char* option, const char* value, CaptureTime& out)
{
    if (parse_capture_time(value, out)) return {};
    return std::string(option) + " takes a time: seconds (12.5), m:ss (1:30, 1:30.5) or frames (90f), not '" + value +
           "'";
}

// Kept as a time, not a frame, since a later --fps would change which frame it means.
std::string add_press_time(const char* value, CaptureOptions& options)
{
    CaptureTime time;
    std::string problem = time_option("--press-at", value, time);
    if (problem.empty()) options.press_times.push_back(time);
    return problem;
}

std::string size_option(const char* value, CaptureOptions& options)
{
    if (parse_frame_size(value, options.size_width, options.size_height)) return {};
    return "--size takes WIDTHxHEIGHT from 640x480 to " + std::to_string(max_size_width) + "x" +
           std::to_string(max_size_height) + ", 1080p or 4k, not '" + value + "'";
}

std::string fit_option(const char* value, CaptureOptions& options)
{
    if (parse_frame_fit(value, options.fit)) return {};
    return std::string("--fit takes whole or sharp, not '") + value + "'";
}

// One option that takes a value. parse stores the value in options and returns an empty text, or
// returns the complaint; the lambdas in the table capture nothing, which is what lets them turn
// into plain function pointers.
struct OptionRule {
    const char* name;
    std::string (*parse)(const char* value, CaptureOptions& options);
    bool repeatable = false;
};

// A row's position is its index in the given array of parse_capture_arguments; otherwise the order
// is free, since names are matched whole. A new option needs a row here and its own lines in
// build_usage, which does not read this table. For --from and --duration, emplace fills the
// optional before the time is read, so it is set even after a refused value; parsing stops there.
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
    {"--manifest",
     [](const char* v, CaptureOptions& o) {
         if (std::strcmp(v, "-") == 0) return std::string("--manifest needs a file: it takes its name when the run is whole");
         return text_option("--manifest", v, o.manifest_path, "a file name");
     }},
    {"--poster",
     [](const char* v, CaptureOptions& o) { return text_option("--poster", v, o.poster_path, "a file name"); }},
    {"--frames",
     [](const char* v, CaptureOptions& o) {
         return number_option<uint32_t>("--frames", v, 1, max_frame, o.frames, "a frame count");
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
    {"--from", [](const char* v, CaptureOptions& o) { return time_option("--from", v, o.from.emplace()); }},
    {"--duration", [](const char* v, CaptureOptions& o) { return time_option("--duration", v, o.duration.emplace()); }},
    {"--press-at", add_press_time, true},
    {"--size", size_option},
    {"--fit", fit_option},
    {"--quality",
     [](const char* v, CaptureOptions& o) {
         if (parse_video_quality(v, o.quality)) return std::string();
         return std::string("--quality takes web, high or archive, not '") + v + "'";
     }},
};
constexpr size_t rule_count = sizeof option_rules / sizeof option_rules[0];

// Compares the whole name, so shortened options are unknown. The result points into option_rules:
// subtracting the table's start gives the row's index.
const OptionRule* find_rule(const std::string& name)
{
    for (const OptionRule& rule : option_rules)
        if (name == rule.name) return &rule;
    return nullptr;
}

// The options without a value.
bool is_flag(const std::string& name, bool CaptureOptions::*&flag)
{
    // flag receives a pointer to member, not a value: the caller sets the field through it, and it
    // stays untouched when the name is no flag.
    if (name == "--help" || name == "-h") flag = &CaptureOptions::help;
    else if (name == "--version") flag = &CaptureOptions::version;
    else if (name == "--overwrite" || name == "-y") flag = &CaptureOptions::overwrite;
    else return false;
    return true;
}

// "--frames=600" as the option and its value; other words as they are.
struct Word {
    std::string name;
    // Null when the word has no inline value, but an empty text for --frames=, so the two can be
    // told apart. It points into the argument itself and is not a copy.
    const char* inline_value = nullptr;
};

// Splits at the first equals sign, so --out=a=b gives --out and a=b. Words without two leading
// dashes stay whole, which makes -y=1 an unknown option.
Word split_word(const char* text)
{
    const char* equals = std::strchr(text, '=');
    if (std::strncmp(text, "--", 2) != 0 || !equals) return {text, nullptr};
    return {std::string(text, equals), equals + 1};
}

// --from, --duration and --press-at as frame numbers, now that the rate is known.
std::string settle_times(CaptureOptions& options)
{
    // The duration is turned into frames below, so a --frames given as well would be overwritten
    // without a word.
    if (options.duration && options.frames > 0) return "--frames and --duration are alternatives: give one of them";
    // The count of frames that start before --from: 1.5 seconds at 60 fps gives 90, so frames 1 to
    // 90 are run unwritten and frame 91 is the first kept.
    uint64_t first = options.from ? frames_before_time(*options.from, options.fps) : 0;
    if (first >= max_frame) return "--from is past frame " + std::to_string(max_frame);
    if (options.duration) {
        // The end is counted from the start of the run, not from --from. With --from 1 and
        // --duration 2 at 60 fps, first is 60 and end is 180, so frames 61 to 180 are written.
        uint64_t end = frames_before_end(options.from.value_or(CaptureTime{}), *options.duration, options.fps);
        // Happens when the span falls between two frame starts: at 1 fps, --from 0.2 and
        // --duration 0.3 cover 0.2 to 0.5 seconds, while frames start at 0 and 1, so both counts
        // are 1.
        if (end == first) return "--duration holds the start of no frame at " + frame_rate_text(options.fps) + " fps";
        if (end > max_frame) return "--duration ends past frame " + std::to_string(max_frame);
        options.frames = static_cast<uint32_t>(end);
    }
    // Equality is refused too: with --frames 120 and first at 120, the first frame to write would
    // be 121. A frames of 0 means no limit, so the test is skipped.
    if (options.frames > 0 && first >= options.frames)
        return "--from (frame " + std::to_string(first + 1) + ") comes after the last frame (--frames " +
               std::to_string(options.frames) + ")";
    options.skip = static_cast<uint32_t>(first);
    for (const CaptureTime& time : options.press_times) {
        // A click comes before the frame it names, hence the 1: 60 seconds at 60 fps has 3600
        // frames before it, and the click belongs to frame 3601.
        uint64_t frame = frames_before_time(time, options.fps) + 1;
        if (frame > max_frame) return "--press-at is past frame " + std::to_string(max_frame);
        options.presses.push_back(static_cast<uint32_t>(frame));
    }
    options.press_times.clear();
    return {};
}

// What the options say together.
std::string check_combination(const CaptureOptions& options)
{
    // Returns the first complaint found, or an empty text. It relies on settle_times for frames
    // and presses and on decide_output for output, container and audio_format, so it has to run
    // after both.
    if (options.out_dir.empty() && options.video_path.empty() && options.audio_path.empty())
        return "say where the frames go: --out DIR for PNG files or --video FILE.y4m for one stream";
    if (!options.out_dir.empty() && !options.video_path.empty())
        return "--out and --video are alternatives: give one of them";
    if (options.frames == 0 && options.presses.empty())
        return "without --frames or --duration the intro only ends after a --press";
    if (options.output == OutputKind::audio_only && !options.manifest_path.empty())
        return "--manifest lists frames: give --out or --video beside --audio";
    // The reader of a stream on standard output takes the music as it grows: a WAV.
    if (options.output == OutputKind::y4m_stdout && options.audio_format == AudioFormat::flac)
        return "--audio beside --video - is read as it is written: give a .wav";
    // A press on the last frame is allowed: with --frames 600, 600 passes and 601 is refused. A
    // press before --from passes as well, because those frames are still run.
    for (uint32_t press : options.presses)
        if (options.frames > 0 && press > options.frames)
            return "--press " + std::to_string(press) + " comes after the last frame (" +
                   (options.duration ? "the end of --duration, frame " : "--frames ") + std::to_string(options.frames) +
                   ")";
    // By what the names are, not how they are spelt (./a.mkv, a link to it).
    if (!options.audio_path.empty() && !options.video_path.empty() && options.video_path != "-" &&
        i_same_file(options.audio_path.c_str(), options.video_path.c_str()))
        return "--audio and --video name the same file";
    // other is compared by address, not by text, to tell which option the message should name. A
    // video path of - is standard output, so there is no file to compare.
    for (const std::string* other : {&options.audio_path, &options.video_path})
        if (!options.manifest_path.empty() && !other->empty() && *other != "-" &&
            i_same_file(options.manifest_path.c_str(), other->c_str()))
            return "--manifest names the file of " + std::string(other == &options.audio_path ? "--audio" : "--video");
    // A width of 0 stands for no --size. video_format_size_rule returns an empty text when the
    // format takes the size, otherwise the words that finish the sentence.
    if (options.size_width > 0) {
        std::string rule = video_format_size_rule(options.container, options.size_width, options.size_height);
        if (!rule.empty())
            return "--size " + std::to_string(options.size_width) + "x" + std::to_string(options.size_height) +
                   " does not suit " + rule;
    }
    return {};
}

} // namespace

// Settles from the paths alone what kind of output the run makes. The order of the tests matters:
// sound alone is singled out first, so that a missing video path afterwards means PNG frames. With
// no path at all the result is png_frames, and with both --out and --video it follows the video;
// check_combination refuses both cases.
void decide_output(CaptureOptions& options)
{
    options.container = video_format_of(options.video_path);
    options.audio_format = audio_format_of(options.audio_path);
    if (options.video_path.empty() && options.out_dir.empty() && !options.audio_path.empty())
        options.output = OutputKind::audio_only;
    else if (options.video_path.empty()) options.output = OutputKind::png_frames;
    else if (video_format_encoded(options.container)) options.output = OutputKind::encoded_video;
    else if (options.video_path == "-") options.output = OutputKind::y4m_stdout;
    else options.output = OutputKind::y4m_file;
}

// Reads the words from left to right, each option's rule storing its value, and then settles what
// depends on several options. Returns an empty text on success or one message for the user; after
// a message, options may be partly filled. An empty text also comes back for a lone --help or
// --version, so the caller has to look at those flags before it starts a capture.
std::string parse_capture_arguments(int argc, const char* const* argv, CaptureOptions& options)
{
    // One mark per row of option_rules. The marks also serve the checks after the loop, since the
    // stored values alone could not tell a default from the same value typed out.
    bool given[rule_count] = {};
    for (int i = 1; i < argc; ++i) {
        Word word = split_word(argv[i]);
        bool CaptureOptions::*flag = nullptr;
        if (is_flag(word.name, flag)) {
            if (word.inline_value) return word.name + " takes no value";
            options.*flag = true;
            // Asked for a text, the tool does nothing else: a word beside it is a mistake.
            if (!options.help && !options.version) continue;
            // Returns before the combination checks, which a lone --help would fail for want of an
            // output.
            return argc > 2 ? word.name + " takes no other argument" : std::string();
        }
        const OptionRule* rule = find_rule(word.name);
        if (!rule) return "unknown option '" + word.name + "'";
        const char* value = word.inline_value;
        if (!value && i + 1 >= argc) return word.name + " needs a value";
        // The next word is the value whatever it looks like, which is what lets --video - work;
        // ++i keeps the loop from reading it as an option.
        if (!value) value = argv[++i];
        bool& seen = given[rule - option_rules];
        if (seen && !rule->repeatable) return word.name + " is given twice";
        seen = true;
        if (std::string problem = rule->parse(value, options); !problem.empty()) return problem;
    }
    // These lookups count on the names being rows of option_rules; renaming an option there means
    // renaming it here too.
    if (given[find_rule("--size") - option_rules] && given[find_rule("--scale") - option_rules])
        return "--size and --scale are alternatives: give one of them";
    if (given[find_rule("--fit") - option_rules] && !given[find_rule("--size") - option_rules])
        return "--fit needs --size: it says how the picture fills that frame";
    if (std::string problem = settle_times(options); !problem.empty()) return problem;
    decide_output(options);
    return check_combination(options);
}
