// The capture tool's arguments, and that a short capture writes indexed frames.
#include "app/capture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <gtest/gtest.h>
#include <png.h>
#include <vector>

namespace {

const char* parse(std::vector<const char*> words, CaptureOptions& options)
{
    words.insert(words.begin(), "marivane-capture");
    return parse_capture_arguments(static_cast<int>(words.size()), words.data(), options);
}

struct PngFacts {
    bool ok = false;
    uint32_t width = 0, height = 0;
    int colour_type = -1, bit_depth = 0, palette_size = 0;
};

PngFacts read_png_facts(const std::string& path)
{
    PngFacts facts;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return facts;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_read_info(png, info);
        facts.width = png_get_image_width(png, info);
        facts.height = png_get_image_height(png, info);
        facts.colour_type = png_get_color_type(png, info);
        facts.bit_depth = png_get_bit_depth(png, info);
        png_colorp colours = nullptr;
        png_get_PLTE(png, info, &colours, &facts.palette_size);
        facts.ok = true;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return facts;
}

} // namespace

TEST(CaptureArguments, Errors)
{
    struct Case {
        std::vector<const char*> words;
        bool ok;
    };
    const Case cases[] = {
        {{"--out", "d", "--frames", "10"}, true},
        {{"--out", "d", "--press", "300"}, true},
        {{"--out", "d", "--frames", "5", "--fps", "50", "--start-time", "1000000000", "--press", "1", "--press", "3"}, true},
        {{}, false},
        {{"--frames", "10"}, false},                       // no folder
        {{"--out", "d"}, false},                           // would never end
        {{"--out", "d", "--frames", "0"}, false},
        {{"--out", "d", "--frames", "-3"}, false},
        {{"--out", "d", "--frames", "ten"}, false},
        {{"--out", "d", "--frames", "10x"}, false},
        {{"--out", "d", "--frames", "10", "--fps", "0"}, false},
        {{"--out", "d", "--frames", "10", "--start-time", "-1"}, false},
        {{"--out", "d", "--press", "0"}, false},
        {{"--out", "d", "--frames"}, false},               // value missing
        {{"--out", "d", "--frames", "1", "--colour", "x"}, false},
    };
    for (const Case& c : cases) {
        CaptureOptions options;
        EXPECT_EQ(parse(c.words, options) == nullptr, c.ok) << (c.words.empty() ? "(none)" : c.words.back());
    }
}

TEST(CaptureArguments, ValuesAreKept)
{
    CaptureOptions options;
    ASSERT_EQ(parse({"--out", "dir", "--frames", "7", "--fps", "30", "--start-time", "99", "--press", "4"}, options),
              nullptr);
    EXPECT_EQ(options.out_dir, "dir");
    EXPECT_EQ(options.frames, 7u);
    EXPECT_EQ(options.fps, 30u);
    EXPECT_EQ(options.start_time, 99);
    ASSERT_EQ(options.presses.size(), 1u);
    EXPECT_EQ(options.presses[0], 4u);
    CaptureOptions help;
    EXPECT_EQ(parse({"--help"}, help), nullptr);
    EXPECT_TRUE(help.help);
}

TEST(Capture, ShortCaptureWritesIndexedFrames)
{
    auto dir = std::filesystem::temp_directory_path() / "marivane-capture-test";
    std::filesystem::remove_all(dir);
    CaptureOptions options;
    options.out_dir = (dir / "nested").string();
    options.frames = 10;
    options.start_time = 1000000000;
    ASSERT_EQ(run_capture(options), 0);
    for (int k = 1; k <= 10; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "frame_%06d.png", k);
        PngFacts facts = read_png_facts((dir / "nested" / name).string());
        ASSERT_TRUE(facts.ok) << name;
        EXPECT_EQ(facts.width, 640u);
        EXPECT_EQ(facts.height, 480u);
        EXPECT_EQ(facts.colour_type, PNG_COLOR_TYPE_PALETTE);
        EXPECT_EQ(facts.bit_depth, 8);
        EXPECT_EQ(facts.palette_size, 256);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "nested" / "frame_000011.png"));
    std::filesystem::remove_all(dir);
}

TEST(Capture, AFolderThatCannotBeWrittenIsAnError)
{
    CaptureOptions options;
    options.out_dir = "/proc/marivane-no-such-folder";
    options.frames = 1;
    EXPECT_EQ(run_capture(options), 1);
}

namespace {

constexpr size_t samples_per_frame = 44100 / 60;

// A capture's WAV as 16-bit stereo samples after its 44-byte header. Each capture
// is a process of its own, as the intro's state starts fresh only once per process.
std::vector<int16_t> capture_wav(const std::filesystem::path& dir, const std::string& arguments)
{
    std::string wav = (dir / "music.wav").string();
    std::string command = std::string(CAPTURE_TOOL) + " --out " + dir.string() + " --start-time 1000000000 --audio " +
                          wav + " " + arguments + " > /dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(wav, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 44) return {};
    std::vector<int16_t> samples((bytes.size() - 44) / 2);
    std::memcpy(samples.data(), bytes.data() + 44, samples.size() * 2);
    return samples;
}

// RMS over `frames` presented frames from `first_frame` (counted from 1).
double rms(const std::vector<int16_t>& samples, size_t first_frame, size_t frames)
{
    double sum = 0;
    size_t from = (first_frame - 1) * samples_per_frame * 2, count = frames * samples_per_frame * 2;
    for (size_t i = from; i < from + count; ++i) sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(count));
}

} // namespace

TEST(Capture, TheWavFollowsTheFrames)
{
    auto dir = std::filesystem::temp_directory_path() / "marivane-capture-audio";
    std::filesystem::remove_all(dir);
    std::vector<int16_t> faded = capture_wav(dir / "faded", "--press 300");
    std::vector<int16_t> kept = capture_wav(dir / "kept", "--frames 427");
    ASSERT_EQ(faded.size(), 427 * samples_per_frame * 2);
    ASSERT_EQ(kept.size(), faded.size());
    EXPECT_EQ(rms(faded, 1, 219), 0.0); // the opening is silent
    EXPECT_GT(rms(faded, 240, 60), 300.0);
    // The same music without the farewell is many times louder at the fade's end.
    EXPECT_LT(rms(faded, 418, 10), rms(kept, 418, 10) / 8);
    EXPECT_GT(rms(faded, 300, 10), rms(kept, 300, 10) * 0.9); // the first farewell frames barely change
    std::filesystem::remove_all(dir);
}
