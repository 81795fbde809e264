// Segments and sizes: the times of --from, --duration and --press-at as frame numbers
// at whole and /1001 rates, a segment's frames and samples against the same span of a
// whole capture, --press-at against --press, and frames of a given size.
#include "capture/arguments/capture_size.h"
#include "capture/arguments/capture_time.h"
#include "capture/outputs/y4m_frames.h"
#include "capture_fixture.h"

using namespace capture_test;

namespace {

constexpr FrameRate ntsc = {60000, 1001};

} // namespace

TEST(CaptureTimes, FormsAndTheirFrames)
{
    struct Case {
        const char* text;
        uint64_t at_60, at_ntsc; // frames that start before it
    };
    const Case cases[] = {
        {"0", 0, 0},
        {"2", 120, 120},          // 119.88 frames: the 120th starts before 2 s
        {"2.5", 150, 150},        // 149.85
        {"1.001", 61, 60},        // exactly 60 frames at 60000/1001: frame 60 starts at 1.001 s
        {"1.0009", 61, 60},
        {"1.00101", 61, 61},
        {"0.000001", 1, 1},
        {"1:30", 5400, 5395},     // 5394.6
        {"0:02.5", 150, 150},
        {"75:00.25", 270015, 269746}, // 269745.25
        {"90f", 90, 90},
        {"0f", 0, 0},
    };
    for (const Case& c : cases) {
        CaptureTime time;
        ASSERT_TRUE(parse_capture_time(c.text, time)) << c.text;
        EXPECT_EQ(frames_before_time(time, {60, 1}), c.at_60) << c.text;
        EXPECT_EQ(frames_before_time(time, ntsc), c.at_ntsc) << c.text;
    }
    for (const char* bad : {"", "-1", "+1", "1.", ".5", "1.1234567", "1:5", "1:60", "1:5.5", "1:", ":30", "1:30:00",
                            "f", "1.5f", "-3f", "1e3", "12s", "0x10", " 1", "1 "}) {
        CaptureTime time{7, 3};
        EXPECT_FALSE(parse_capture_time(bad, time)) << bad;
        EXPECT_EQ(time.count, 7u) << bad;
    }
}

// The end of --from + --duration is ceil((T + D) x rate), not the sum of two roundings.
TEST(CaptureTimes, SpansEndWhereTheirSumDoes)
{
    struct Case {
        const char* from;
        const char* length;
        uint64_t end_60, end_ntsc;
    };
    const Case cases[] = {
        {"2.5", "1.25", 225, 225}, // 224.775 at 60000/1001
        {"0.01", "0.001", 1, 1},
        {"0.5", "0.501", 61, 60},  // 1.001 s in all
        {"30f", "1", 90, 90},      // 30 + 59.94 rounded up
        {"1", "30f", 90, 90},
        {"10f", "5f", 15, 15},
    };
    for (const Case& c : cases) {
        CaptureTime from, length;
        ASSERT_TRUE(parse_capture_time(c.from, from) && parse_capture_time(c.length, length));
        EXPECT_EQ(frames_before_end(from, length, {60, 1}), c.end_60) << c.from << " + " << c.length;
        EXPECT_EQ(frames_before_end(from, length, ntsc), c.end_ntsc) << c.from << " + " << c.length;
    }
}

TEST(CaptureSizes, FormsAndLayouts)
{
    struct Case {
        const char* text;
        int32_t scale, left, top;
    };
    const Case cases[] = {
        {"1920x1080", 2, 320, 60}, {"1080p", 2, 320, 60},      {"4k", 4, 640, 120},   {"3840x2160", 4, 640, 120},
        {"640x480", 1, 0, 0},      {"1000x700", 1, 180, 110},  {"1922x1442", 3, 0, 0}, {"7680x4320", 9, 960, 0},
        {"1924x1082", 2, 322, 60}, {"1926x1086", 2, 322, 62}, // margins of 323 and 63 rounded down to even
        {"1080P", 2, 320, 60},     {"4K", 4, 640, 120},        {"1920X1080", 2, 320, 60}, // letters in any case
    };
    for (const Case& c : cases) {
        int32_t width = 0, height = 0;
        ASSERT_TRUE(parse_frame_size(c.text, width, height)) << c.text;
        FrameLayout layout = frame_layout(640, 480, 1, width, height);
        EXPECT_EQ(layout.width, width) << c.text;
        EXPECT_EQ(layout.height, height) << c.text;
        EXPECT_EQ(layout.scale, c.scale) << c.text;
        EXPECT_EQ(layout.left, c.left) << c.text;
        EXPECT_EQ(layout.top, c.top) << c.text;
    }
    for (const char* bad : {"", "639x480", "640x479", "7681x480", "640x4321", "1920", "1920x", "x1080",
                            "+1920x1080", "1920x1080x", "1920 x1080", "8k", "1080"}) {
        int32_t width = 5, height = 5;
        EXPECT_FALSE(parse_frame_size(bad, width, height)) << bad;
        EXPECT_EQ(width, 5) << bad;
    }
    FrameLayout scaled = frame_layout(640, 480, 3);
    EXPECT_EQ(scaled.width, 1920);
    EXPECT_EQ(scaled.height, 1440);
    EXPECT_EQ(scaled.left, 0);
}

// A segment is the same span cut out of a whole capture: the same PNG files, numbered
// from 1, and exactly the samples of its frames.
TEST_F(CaptureRunTest, ASegmentIsTheSpanOfAWholeCapture)
{
    struct Case {
        const char* fps;
        const char* span;
        FrameRate rate;
        uint32_t first, count; // frames before the span, frames in it
    };
    const Case cases[] = {
        {"60", "--from 0:02.5 --duration 75f", {60, 1}, 150, 75},
        {"60000/1001", "--from 2.5 --duration 1.25", ntsc, 150, 75},
        {"60000/1001", "--from=1.001 --duration 0.52", ntsc, 60, 32}, // ends at ceil(91.17)
    };
    for (const Case& c : cases) {
        fs::remove_all(dir / "full");
        fs::remove_all(dir / "part");
        const std::string rate = std::string(" --fps ") + c.fps + fixed_start;
        ToolRun full = run_tool("--out full --audio full.wav -y --frames 230" + rate);
        ASSERT_EQ(full.status, 0) << full.err;
        ToolRun part = run_tool("--out part --audio part.wav -y " + std::string(c.span) + rate);
        ASSERT_EQ(part.status, 0) << c.span << ": " << part.err;
        EXPECT_NE(part.err.find("wrote " + std::to_string(c.count) + " frames"), std::string::npos) << part.err;
        for (uint32_t k = 1; k <= c.count; ++k) {
            std::vector<uint8_t> bytes = read_bytes(dir / "part" / frame_file_name(k));
            ASSERT_FALSE(bytes.empty()) << c.span << ", frame " << k;
            ASSERT_EQ(bytes, read_bytes(dir / "full" / frame_file_name(c.first + k))) << c.span << ", frame " << k;
        }
        EXPECT_FALSE(fs::exists(dir / "part" / frame_file_name(c.count + 1))) << c.span;
        WavFile whole = read_wav(dir / "full.wav"), cut = read_wav(dir / "part.wav");
        ASSERT_TRUE(whole.valid && cut.valid) << c.span;
        const size_t from = 2 * frame_time(c.first, 44100, c.rate), to = 2 * frame_time(c.first + c.count, 44100, c.rate);
        ASSERT_EQ(cut.samples.size(), to - from) << c.span;
        EXPECT_TRUE(std::equal(cut.samples.begin(), cut.samples.end(), whole.samples.begin() + static_cast<long>(from)))
            << c.span;
    }
}

// --press-at T is the --press of the first frame that starts at or after T: the same
// frames, to the last one. The run's length tells the frame of the press: a press in
// the opening ends the run before that frame, one in the show 128 frames on.
TEST_F(CaptureRunTest, PressAtIsThePressOfItsFrame)
{
    struct Case {
        const char* fps;
        const char* at;
        const char* press;
    };
    const Case cases[] = {{"60", "1.5", "91"}, {"60000/1001", "1.5", "91"}, {"60000/1001", "4.004", "241"},
                          {"60", "0:04.004", "242"}, {"60", "240f", "241"}};
    for (const Case& c : cases) {
        fs::remove_all(dir / "at");
        fs::remove_all(dir / "press");
        const std::string rate = std::string(" --fps ") + c.fps + fixed_start;
        ToolRun at = run_tool("--out at --press-at " + std::string(c.at) + rate);
        ToolRun press = run_tool("--out press --press " + std::string(c.press) + rate);
        ASSERT_EQ(at.status, 0) << at.err;
        ASSERT_EQ(press.status, 0) << press.err;
        uint32_t k = 1;
        for (; fs::exists(dir / "press" / frame_file_name(k)); ++k)
            ASSERT_EQ(read_bytes(dir / "at" / frame_file_name(k)), read_bytes(dir / "press" / frame_file_name(k)))
                << c.at << " at " << c.fps << ", frame " << k;
        const uint32_t frames = k - 1, pressed = static_cast<uint32_t>(std::stoul(c.press));
        EXPECT_TRUE(frames == pressed - 1 || frames == pressed + 127) << c.at << ": " << frames << " frames";
        EXPECT_FALSE(fs::exists(dir / "at" / frame_file_name(k))) << c.at << " at " << c.fps;
    }
}

// A frame of a given size: the 1x frame's pixels as sharp blocks, centred, black around.
TEST_F(CaptureRunTest, SizedFramesHoldTheFrameCentredOnBlack)
{
    ToolRun one = run_tool(std::string("--video one.y4m --from 229f --duration 1f") + fixed_start);
    ASSERT_EQ(one.status, 0) << one.err;
    const std::vector<uint8_t> small = read_bytes(dir / "one.y4m");
    const size_t small_header = y4m_header(640, 480, {60, 1}).size() + 6;
    ASSERT_EQ(small.size(), small_header + 3 * 640 * 480);
    struct Case {
        const char* size;
        int32_t width, height, scale, left, top;
    };
    const Case cases[] = {{"1080p", 1920, 1080, 2, 320, 60}, {"4k", 3840, 2160, 4, 640, 120}, {"1000x700", 1000, 700, 1, 180, 110}};
    for (const Case& c : cases) {
        ToolRun run = run_tool("--video sized.y4m -y --from 229f --duration 1f --size " + std::string(c.size) + fixed_start);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<uint8_t> big = read_bytes(dir / "sized.y4m");
        const std::string header = y4m_header(c.width, c.height, {60, 1});
        const size_t plane = static_cast<size_t>(c.width) * static_cast<size_t>(c.height);
        ASSERT_EQ(big.size(), header.size() + 6 + 3 * plane) << c.size;
        EXPECT_EQ(std::string(big.begin(), big.begin() + static_cast<long>(header.size())), header);
        const uint8_t black[3] = {16, 128, 128};
        for (size_t p = 0; p < 3; ++p)
            for (int32_t y = 0; y < c.height; ++y)
                for (int32_t x = 0; x < c.width; ++x) {
                    int32_t sx = (x - c.left) / c.scale, sy = (y - c.top) / c.scale;
                    bool inside = x >= c.left && y >= c.top && sx < 640 && sy < 480;
                    uint8_t want = inside ? small[small_header + p * 640 * 480 + static_cast<size_t>(sy * 640 + sx)] : black[p];
                    ASSERT_EQ(big[header.size() + 6 + p * plane + static_cast<size_t>(y * c.width + x)], want)
                        << c.size << " plane " << p << " at " << x << "," << y;
                }
    }
}

// With --out the sized frames are RGB PNGs of the 1x frame's colours, centred on black.
TEST_F(CaptureRunTest, SizedPngFramesHoldTheFrameCentredOnBlack)
{
    ASSERT_EQ(run_tool(std::string("--out one --from 229f --duration 1f") + fixed_start).status, 0);
    ToolRun run = run_tool(std::string("--out big --from 229f --duration 1f --size 1080p") + fixed_start);
    ASSERT_EQ(run.status, 0) << run.err;
    PngImage small = read_png((dir / "one" / frame_file_name(1)).string());
    PngImage big = read_png((dir / "big" / frame_file_name(1)).string());
    ASSERT_TRUE(small.ok && big.ok);
    ASSERT_EQ(big.colour_type, PNG_COLOR_TYPE_RGB);
    ASSERT_EQ(big.width, 1920u);
    ASSERT_EQ(big.height, 1080u);
    for (uint32_t y = 0; y < 1080; ++y)
        for (uint32_t x = 0; x < 1920; ++x) {
            bool inside = x >= 320 && x < 1600 && y >= 60 && y < 1020;
            png_color want = inside ? small.palette[small.pixels[((y - 60) / 2) * 640 + (x - 320) / 2]] : png_color{0, 0, 0};
            const uint8_t* got = &big.pixels[(y * 1920 + x) * 3];
            ASSERT_TRUE(got[0] == want.red && got[1] == want.green && got[2] == want.blue) << x << "," << y;
        }
    EXPECT_FALSE(fs::exists(dir / "big" / frame_file_name(2)));
}

// An intro that closes before --from's frame has nothing to write: an error, no file.
TEST_F(CaptureRunTest, AnIntroThatClosesBeforeFromIsAnError)
{
    ToolRun run = run_tool(std::string("--video v.y4m --audio m.wav --press 10 --from 1000f") + fixed_start);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("before --from's frame 1001: nothing written"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir / "v.y4m"));
    EXPECT_FALSE(fs::exists(dir / "m.wav"));
}
