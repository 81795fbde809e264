// The capture tool: its arguments, the encoder pool's ordering and failures, the PNG
// and y4m encodings, the progress and summary lines, the printed encoder command,
// and whole runs of the tool (frames, scale, stream, full disks, progress, ffmpeg).
// What it does with earlier outputs and links is in capture_output_test.cpp, stop
// signals in capture_signal_test.cpp, frame rates in capture_rate_test.cpp.
#include "capture/capture_output.h"
#include "capture/capture_pool.h"
#include "capture/capture_progress.h"
#include "capture/png_frames.h"
#include "capture/y4m_frames.h"
#include "capture_fixture.h"

#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>

using namespace capture_test;

// ---- arguments ----

TEST(CaptureArguments, AcceptedSets)
{
    const std::vector<std::vector<const char*>> accepted = {
        {"--out", "d", "--frames", "10"},
        {"--out", "d", "--press", "300"},
        {"--out", "d", "--frames", "5", "--fps", "50", "--start-time", "1000000000", "--press", "1", "--press", "3"},
        {"--video", "v.y4m", "--frames", "1"},
        {"--video", "-", "--frames", "1", "--scale", "8", "--threads", "16"},
        {"--out", "d", "--frames", "2", "--press", "2", "--audio", "m.wav", "--scale", "1"},
        {"--out=d", "--frames=2", "--press=1", "--press", "2", "--audio=m.wav", "--fps=60000/1001", "-y"},
        {"--video=-", "--frames", "1", "--overwrite", "--overwrite"}, // a flag twice says the same thing
        {"--out", "=d", "--frames", "1"},                              // a value may start with "="
    };
    for (const auto& words : accepted) {
        CaptureOptions options;
        EXPECT_EQ(parse(words, options), "") << words[1];
    }
}

TEST(CaptureArguments, EachProblemIsNamed)
{
    struct Case {
        std::vector<const char*> words;
        const char* message_part;
    };
    const Case cases[] = {
        {{}, "--out DIR for PNG files or --video"},
        {{"--frames", "10"}, "--out DIR"},
        {{"--out", "d"}, "only ends after a --press"},
        {{"--out", "d", "--frames", "0"}, "--frames takes a frame count from 1 to 100000000, not '0'"},
        {{"--out", "d", "--frames", "-3"}, "not '-3'"},
        {{"--out", "d", "--frames", "ten"}, "not 'ten'"},
        {{"--out", "d", "--frames", "10x"}, "not '10x'"},
        {{"--out", "d", "--frames", ""}, "not ''"},
        {{"--out", "d", "--frames", "10", "--fps", "0"}, "--fps takes frames per second from 1 to 1000"},
        {{"--out", "d", "--frames", "10", "--fps", "1001"}, "not '1001'"},
        {{"--out", "d", "--frames", "10", "--fps=1/2"}, "not '1/2'"},
        {{"--out", "d", "--frames", "10", "--start-time", "-1"}, "--start-time takes seconds since 1970"},
        {{"--out", "d", "--press", "0"}, "--press takes a frame number"},
        {{"--out", "d", "--frames", "1", "--scale", "0"}, "--scale takes a whole number from 1 to 8, not '0'"},
        {{"--out", "d", "--frames", "1", "--scale", "9"}, "not '9'"},
        {{"--out", "d", "--frames", "1", "--scale", "2.5"}, "not '2.5'"},
        {{"--out", "d", "--frames", "1", "--threads", "0"}, "--threads takes a whole number from 1 to 16"},
        {{"--out", "d", "--frames", "1", "--threads", "17"}, "not '17'"},
        {{"--out", "d", "--frames"}, "--frames needs a value"},
        {{"--out", "d", "--frames", "1", "--colour", "x"}, "unknown option '--colour'"},
        {{"--out", "d", "--frames", "1", "frames"}, "unknown option 'frames'"},
        {{"--out", ""}, "--out needs a folder name"},
        {{"--out", "d", "--out", "e", "--frames", "1"}, "--out is given twice"},
        {{"--out", "d", "--out=d", "--frames", "1"}, "--out is given twice"},
        {{"--out", "d", "--frames", "1", "--frames=2"}, "--frames is given twice"},
        {{"--out", "d", "--frames", "1", "--fps", "60", "--fps", "60"}, "--fps is given twice"},
        {{"--out", "d", "--frames", "1", "--scale", "2", "--scale", "3"}, "--scale is given twice"},
        {{"--out", "d", "--frames", "1", "--threads", "2", "--threads", "2"}, "--threads is given twice"},
        {{"--out", "d", "--frames", "1", "--start-time", "1", "--start-time", "2"}, "--start-time is given twice"},
        {{"--out", "d", "--frames", "1", "--audio", "a.wav", "--audio", "b.wav"}, "--audio is given twice"},
        {{"--video", "a", "--video", "b", "--frames", "1"}, "--video is given twice"},
        {{"--out", "d", "--frames=", "1"}, "--frames takes a frame count from 1 to 100000000, not ''"},
        {{"--out", "d", "--frames", "1", "--overwrite=yes"}, "--overwrite takes no value"},
        {{"--out", "d", "--frames", "1", "-y=1"}, "unknown option '-y=1'"},
        {{"--out", "d", "--frames", "1", "--colour=red"}, "unknown option '--colour'"},
        {{"--out=", "--frames", "1"}, "--out needs a folder name"},
        {{"--video", "", "--frames", "1"}, "--video needs a file name, or - for standard output"},
        {{"--out", "d", "--video", "v.y4m", "--frames", "1"}, "alternatives"},
        {{"--out", "d", "--frames", "1", "--audio", ""}, "--audio needs a file name"},
        {{"--out", "d", "--frames", "1", "--audio", "-"}, "not to a pipe"},
        {{"--video", "x", "--frames", "1", "--audio", "x"}, "the same file"},
        {{"--out", "d", "--frames", "10", "--press", "11"}, "--press 11 comes after the last frame (--frames 10)"},
    };
    for (const Case& c : cases) {
        CaptureOptions options;
        std::string problem = parse(c.words, options);
        EXPECT_NE(problem.find(c.message_part), std::string::npos)
            << "got '" << problem << "', wanted '" << c.message_part << "'";
    }
}

TEST(CaptureArguments, ValuesAreKept)
{
    CaptureOptions options;
    ASSERT_EQ(parse({"--out", "dir", "--frames", "7", "--fps", "30", "--start-time", "99", "--press", "4", "--scale",
                     "3", "--threads", "2", "--audio", "m.wav"},
                    options),
              "");
    EXPECT_EQ(options.out_dir, "dir");
    EXPECT_EQ(options.frames, 7u);
    EXPECT_EQ(options.fps.frames, 30u);
    EXPECT_EQ(options.fps.seconds, 1u);
    EXPECT_FALSE(options.overwrite);
    EXPECT_EQ(options.start_time, 99);
    EXPECT_EQ(options.scale, 3);
    EXPECT_EQ(options.threads, 2u);
    EXPECT_EQ(options.audio_path, "m.wav");
    ASSERT_EQ(options.presses.size(), 1u);
    EXPECT_EQ(options.presses[0], 4u);
    CaptureOptions video;
    ASSERT_EQ(parse({"--video", "-", "--frames", "1"}, video), "");
    EXPECT_EQ(video.video_path, "-");
    EXPECT_TRUE(video.out_dir.empty());
    EXPECT_EQ(video.scale, 1);
    CaptureOptions equals;
    ASSERT_EQ(parse({"--out=a=b", "--frames=3", "--fps=24000/1001", "-y"}, equals), "");
    EXPECT_EQ(equals.out_dir, "a=b"); // only the first "=" splits
    EXPECT_EQ(equals.frames, 3u);
    EXPECT_EQ(equals.fps.frames, 24000u);
    EXPECT_EQ(equals.fps.seconds, 1001u);
    EXPECT_TRUE(equals.overwrite);
    CaptureOptions help;
    EXPECT_EQ(parse({"--help", "--bogus"}, help), "");
    EXPECT_TRUE(help.help);
}

// Every option the help names is one the parser knows, and the help names them all.
TEST(CaptureArguments, HelpAndParserAgree)
{
    std::string usage = capture_usage;
    for (const char* option : {"--out", "--video", "--frames", "--press", "--fps", "--scale", "--audio",
                               "--start-time", "--threads", "--overwrite", "-y", "--help"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    for (size_t at = usage.find("--"); at != std::string::npos; at = usage.find("--", at + 2)) {
        size_t end = usage.find_first_not_of("abcdefghijklmnopqrstuvwxyz-", at + 2);
        std::string option = usage.substr(at, end - at);
        CaptureOptions options;
        EXPECT_EQ(parse({option.c_str(), "1"}, options).find("unknown option '" + option + "'"), std::string::npos)
            << option;
    }
}

// ---- the encoder pool ----

namespace {

// What the fake encoders and writers saw; encodes take longer for some frames so
// that they finish out of order.
struct PoolRecord {
    std::mutex lock;
    std::vector<uint32_t> written;
    uint32_t fail_encode_at = 0;
    uint32_t fail_write_at = 0;
    bool overlapping_write = false;
    bool in_write = false;
};

PoolRecord record;

bool slow_encode(const CapturedFrame& frame, std::vector<uint8_t>& bytes, void*)
{
    std::this_thread::sleep_for(std::chrono::microseconds(frame.index % 3 == 0 ? 3000 : 100));
    bytes.assign(1, frame.pixels[0]);
    return frame.index != record.fail_encode_at;
}

bool record_write(const CapturedFrame& frame, const std::vector<uint8_t>& bytes, void*)
{
    {
        std::lock_guard<std::mutex> held(record.lock);
        if (record.in_write) record.overlapping_write = true;
        record.in_write = true;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    std::lock_guard<std::mutex> held(record.lock);
    record.in_write = false;
    // The bytes are this frame's own: the first pixel is the index, as submitted.
    if (bytes.size() != 1 || bytes[0] != static_cast<uint8_t>(frame.index)) return false;
    if (frame.index == record.fail_write_at) return false;
    record.written.push_back(frame.index);
    return true;
}

struct PoolResult {
    uint32_t accepted = 0; // submissions before the first refusal
    bool finished_ok = false;
};

PoolResult run_pool(uint32_t workers, uint32_t depth, uint32_t frames)
{
    record.written.clear();
    record.overlapping_write = record.in_write = false;
    Surface shown;
    shown.width = 4;
    shown.height = 2;
    shown.pitch = 8; // padding that the copy must drop
    shown.pixels.assign(16, 0);
    Palette palette{};
    EXPECT_TRUE(pool_start({workers, depth, slow_encode, record_write, nullptr}));
    PoolResult result;
    for (uint32_t index = 1; index <= frames; ++index) {
        shown.pixels[0] = static_cast<uint8_t>(index);
        if (!pool_submit(index, shown, palette)) break;
        ++result.accepted;
    }
    result.finished_ok = pool_finish();
    return result;
}

} // namespace

TEST(CapturePool, WritesInFrameOrderOneAtATime)
{
    struct Case {
        uint32_t workers, depth;
    };
    for (Case c : {Case{1, 1}, Case{2, 4}, Case{4, 8}, Case{4, 2}}) {
        record.fail_encode_at = record.fail_write_at = 0;
        PoolResult result = run_pool(c.workers, c.depth, 40);
        EXPECT_TRUE(result.finished_ok);
        EXPECT_EQ(result.accepted, 40u);
        std::vector<uint32_t> expected(40);
        for (uint32_t i = 0; i < 40; ++i) expected[i] = i + 1;
        EXPECT_EQ(record.written, expected) << c.workers << " workers, depth " << c.depth;
        EXPECT_FALSE(record.overlapping_write);
        EXPECT_EQ(pool_written(), 40u);
    }
}

TEST(CapturePool, AFailureStopsTheRunAndNothingAfterItIsWritten)
{
    struct Case {
        uint32_t fail_encode_at, fail_write_at;
    };
    for (Case c : {Case{7, 0}, Case{0, 7}, Case{1, 0}}) {
        record.fail_encode_at = c.fail_encode_at;
        record.fail_write_at = c.fail_write_at;
        PoolResult result = run_pool(3, 6, 200);
        EXPECT_FALSE(result.finished_ok);
        EXPECT_LT(result.accepted, 200u); // the submitter is told to stop
        uint32_t failed_at = c.fail_encode_at ? c.fail_encode_at : c.fail_write_at;
        std::vector<uint32_t> expected;
        for (uint32_t i = 1; i < failed_at; ++i) expected.push_back(i);
        EXPECT_EQ(record.written, expected);
    }
    record.fail_encode_at = record.fail_write_at = 0;
}

// ---- files ----

TEST_F(CaptureRunTest, WholeFilesOrAnError)
{
    std::vector<uint8_t> bytes(100000, 7);
    ASSERT_TRUE(write_whole_file((dir / "a.png").string(), bytes));
    EXPECT_EQ(read_bytes(dir / "a.png"), bytes);
    EXPECT_FALSE(write_whole_file((dir / "a.png").string(), {1, 2, 3})); // never over an earlier file
    EXPECT_EQ(read_bytes(dir / "a.png"), bytes);
    EXPECT_FALSE(write_whole_file("/dev/full", bytes)); // nor into a device
    EXPECT_FALSE(write_whole_file((dir / "no-such-folder" / "a.png").string(), bytes));
    EXPECT_EQ(frame_file_name(1), "frame_000001.png");
    EXPECT_EQ(frame_file_name(123456), "frame_123456.png");
}

// ---- encodings ----

namespace {

CapturedFrame small_frame()
{
    CapturedFrame frame;
    frame.index = 1;
    frame.width = 3;
    frame.height = 2;
    frame.pixels = {0, 1, 2, 3, 4, 255};
    for (int i = 0; i < 256; ++i)
        frame.colours[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 2), 0};
    return frame;
}

} // namespace

TEST_F(CaptureRunTest, PngFramesAreIndexedBlocksOfThePixels)
{
    CapturedFrame frame = small_frame();
    for (int32_t scale : {1, 3}) {
        std::vector<uint8_t> png;
        ASSERT_TRUE(encode_indexed_png(frame, scale, png));
        std::string name = (dir / ("f" + std::to_string(scale) + ".png")).string();
        ASSERT_TRUE(write_whole_file(name, png));
        PngImage image = read_png(name);
        ASSERT_TRUE(image.ok);
        EXPECT_EQ(image.colour_type, PNG_COLOR_TYPE_PALETTE);
        EXPECT_EQ(image.bit_depth, 8);
        ASSERT_EQ(image.palette_size, 256);
        EXPECT_EQ(image.palette[200].red, 200);
        EXPECT_EQ(image.palette[200].green, 55);
        EXPECT_EQ(image.palette[200].blue, 100);
        ASSERT_EQ(image.width, 3u * scale);
        ASSERT_EQ(image.height, 2u * scale);
        for (uint32_t y = 0; y < image.height; ++y)
            for (uint32_t x = 0; x < image.width; ++x)
                ASSERT_EQ(image.pixels[y * image.width + x], frame.pixels[(y / scale) * 3 + x / scale])
                    << "scale " << scale << " at " << x << "," << y;
    }
}

TEST(CaptureY4m, Bt709LimitedRange)
{
    struct Case {
        uint8_t r, g, b;
        YuvColour yuv;
    };
    const Case cases[] = {
        {0, 0, 0, {16, 128, 128}},      {255, 255, 255, {235, 128, 128}}, {255, 0, 0, {63, 102, 240}},
        {0, 255, 0, {173, 42, 26}},     {0, 0, 255, {32, 240, 118}},      {128, 128, 128, {126, 128, 128}},
    };
    for (const Case& c : cases) {
        YuvColour yuv = bt709_limited(c.r, c.g, c.b);
        EXPECT_EQ(yuv.y, c.yuv.y) << int(c.r) << "," << int(c.g) << "," << int(c.b);
        EXPECT_EQ(yuv.u, c.yuv.u) << int(c.r) << "," << int(c.g) << "," << int(c.b);
        EXPECT_EQ(yuv.v, c.yuv.v) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    }
}

TEST(CaptureY4m, HeaderAndFrameLayout)
{
    EXPECT_EQ(y4m_header(1920, 1440, {50, 1}), "YUV4MPEG2 W1920 H1440 F50:1 Ip A1:1 C444 XCOLORRANGE=LIMITED\n");
    EXPECT_EQ(y4m_header(640, 480, {60000, 1001}), "YUV4MPEG2 W640 H480 F60000:1001 Ip A1:1 C444 XCOLORRANGE=LIMITED\n");
    CapturedFrame frame = small_frame();
    std::vector<uint8_t> bytes;
    encode_y4m_frame(frame, 2, bytes);
    const size_t plane = 6 * 4;
    ASSERT_EQ(bytes.size(), 6 + 3 * plane);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "FRAME\n");
    for (size_t y = 0; y < 4; ++y) {
        for (size_t x = 0; x < 6; ++x) {
            const PaletteEntry& colour = frame.colours[frame.pixels[(y / 2) * 3 + x / 2]];
            YuvColour yuv = bt709_limited(colour.red, colour.green, colour.blue);
            size_t at = 6 + y * 6 + x;
            ASSERT_EQ(bytes[at], yuv.y) << x << "," << y;
            ASSERT_EQ(bytes[at + plane], yuv.u) << x << "," << y;
            ASSERT_EQ(bytes[at + 2 * plane], yuv.v) << x << "," << y;
        }
    }
}

// ---- progress, summary and the encoder command ----

TEST(CaptureReport, ProgressAndSummaryLines)
{
    struct Case {
        uint32_t done, total;
        double seconds;
        const char* text;
    };
    const Case cases[] = {
        {0, 600, 0.0, "frame 0/600"},
        {300, 600, 0.5, "frame 300/600  600 fps  10.0x  0:01 left"},
        {120, 0, 2.0, "frame 120  60 fps  1.0x"},
        {10, 100000, 1.0, "frame 10/100000  10 fps  0.2x  2:46:39 left"},
        {600, 600, 1.0, "frame 600/600  600 fps  10.0x  0:00 left"},
    };
    for (const Case& c : cases) EXPECT_EQ(progress_text(c.done, c.total, c.seconds, 60), c.text);
    EXPECT_EQ(summary_text(600, "f", 0.5, {60, 1}),
              "wrote 600 frames to f in 0.50 s: 1200 frames per second, 20.0x real time at 60 fps");
    EXPECT_EQ(summary_text(1, "-", 0.0, {60, 1}), "wrote 1 frame to - in 0.00 s");
    EXPECT_EQ(summary_text(599, "f", 1.0, {60000, 1001}, true),
              "interrupted: wrote 599 frames to f in 1.00 s: 599 frames per second, 10.0x real time at 60000/1001 fps");
}

TEST(CaptureReport, ShellQuoting)
{
    struct Case {
        const char* word;
        const char* quoted;
    };
    const Case cases[] = {
        {"frames/frame_%06d.png", "frames/frame_%06d.png"},
        {"my frames", "'my frames'"},
        {"it's", "'it'\\''s'"},
        {"", "''"},
        {"a;rm -rf x", "'a;rm -rf x'"},
        {"$HOME", "'$HOME'"},
    };
    for (const Case& c : cases) EXPECT_EQ(shell_quoted(c.word), c.quoted);
}

TEST(CaptureReport, EncoderCommands)
{
    struct Case {
        const char* out_dir;
        const char* video;
        const char* audio;
        FrameRate fps;
        std::vector<const char*> parts;
        std::vector<const char*> absent;
    };
    const Case cases[] = {
        {"frames", "", "", {50, 1}, {"ffmpeg -framerate 50 -start_number 1 -i frames/frame_%06d.png ", "out_color_matrix=bt709",
                                "-pix_fmt yuv420p", "-colorspace bt709", " frames.mp4"}, {"-c:a", "-i -"}},
        {"/tmp/my frames/", "", "music.wav", {60, 1}, {"-framerate 60", "-i '/tmp/my frames/frame_%06d.png' -i music.wav",
                                                 "-c:a aac", " '/tmp/my frames.mp4'"}, {}},
        {"", "clip.y4m", "m.wav", {25, 1}, {"ffmpeg -i clip.y4m -i m.wav ", "-c:a aac", " clip.mp4"}, {"-framerate", "out_color_matrix"}},
        {"", "clip.mp4", "", {60, 1}, {"-i clip.mp4 ", " clip-video.mp4"}, {}},
        // Beside the pipe the WAV is read as it grows.
        {"", "-", "m.wav", {60, 1}, {"ffmpeg -f yuv4mpegpipe -i - -f wav -follow 1 -rw_timeout 5000000 -probesize 32 -i file:m.wav ",
                                     "-colorspace bt709 -color_primaries bt709 -color_trc bt709 -color_range tv", "-c:a aac",
                                     " marivane.mp4"}, {"-framerate"}},
        {"", "-", "my music.wav", {60, 1}, {"-i 'file:my music.wav' "}, {}},
        {"", "-", "", {60, 1}, {"ffmpeg -f yuv4mpegpipe -i - -c:v libx264"}, {"-c:a", "wav"}},
        {".", "", "", {60, 1}, {" marivane.mp4"}, {}},
        {"f", "", "", {60000, 1001}, {"ffmpeg -framerate 60000/1001 -start_number 1 "}, {}},
        {"f", "", "", {25, 2}, {"-framerate 25/2 "}, {}},
    };
    for (const Case& c : cases) {
        CaptureOptions options;
        options.out_dir = c.out_dir;
        options.video_path = c.video;
        options.audio_path = c.audio;
        options.fps = c.fps;
        std::string command = encoder_command(options);
        for (const char* part : c.parts) EXPECT_NE(command.find(part), std::string::npos) << command << "\nwants: " << part;
        for (const char* part : c.absent) EXPECT_EQ(command.find(part), std::string::npos) << command << "\nhas: " << part;
    }
}

// ---- whole runs ----

TEST(Capture, ShortCaptureWritesIndexedFrames)
{
    auto dir = fs::temp_directory_path() / "marivane-capture-test";
    fs::remove_all(dir);
    CaptureOptions options;
    options.out_dir = (dir / "nested").string();
    options.frames = 10;
    options.start_time = 1000000000;
    ASSERT_EQ(run_capture(options), 0);
    for (uint32_t k = 1; k <= 10; ++k) {
        PngImage image = read_png((dir / "nested" / frame_file_name(k)).string());
        ASSERT_TRUE(image.ok) << k;
        EXPECT_EQ(image.width, 640u);
        EXPECT_EQ(image.height, 480u);
        EXPECT_EQ(image.colour_type, PNG_COLOR_TYPE_PALETTE);
        EXPECT_EQ(image.bit_depth, 8);
        EXPECT_EQ(image.palette_size, 256);
    }
    EXPECT_FALSE(fs::exists(dir / "nested" / frame_file_name(11)));
    fs::remove_all(dir);
}

TEST(Capture, AFolderThatCannotBeWrittenIsAnError)
{
    CaptureOptions options;
    options.out_dir = "/proc/marivane-no-such-folder";
    options.frames = 1;
    EXPECT_EQ(run_capture(options), 1);
}

// The same frames whatever the number of encoders, written in frame order.
TEST_F(CaptureRunTest, FramesAreTheSameAndInOrderWithAnyThreadCount)
{
    for (const char* threads : {"1", "4"}) {
        ToolRun run = run_tool(std::string("--out t") + threads + " --frames 60 --threads " + threads + fixed_start);
        ASSERT_EQ(run.status, 0) << run.err;
    }
    for (uint32_t k = 1; k <= 60; ++k) {
        std::string name = frame_file_name(k);
        ASSERT_FALSE(read_bytes(dir / "t1" / name).empty()) << name;
        EXPECT_EQ(read_bytes(dir / "t1" / name), read_bytes(dir / "t4" / name)) << name;
        if (k > 1) {
            EXPECT_LE(fs::last_write_time(dir / "t4" / frame_file_name(k - 1)), fs::last_write_time(dir / "t4" / name))
                << name;
        }
    }
    EXPECT_FALSE(fs::exists(dir / "t4" / frame_file_name(61)));
}

TEST_F(CaptureRunTest, ScaledFramesAreBlocksOfTheFrames)
{
    ASSERT_EQ(run_tool(std::string("--out s1 --frames 230") + fixed_start).status, 0);
    ASSERT_EQ(run_tool(std::string("--out s2 --frames 230 --scale 2") + fixed_start).status, 0);
    for (uint32_t k : {1u, 230u}) { // the opening's first frame and one of the show
        PngImage small = read_png((dir / "s1" / frame_file_name(k)).string());
        PngImage big = read_png((dir / "s2" / frame_file_name(k)).string());
        ASSERT_TRUE(small.ok && big.ok);
        ASSERT_EQ(big.width, 1280u);
        ASSERT_EQ(big.height, 960u);
        EXPECT_EQ(big.colour_type, PNG_COLOR_TYPE_PALETTE);
        for (uint32_t y = 0; y < big.height; ++y)
            for (uint32_t x = 0; x < big.width; ++x)
                ASSERT_EQ(big.pixels[y * 1280 + x], small.pixels[(y / 2) * 640 + x / 2]) << k << " at " << x << "," << y;
    }
}

// The stream holds exactly the PNG frames' colours, in a file and on stdout alike.
TEST_F(CaptureRunTest, TheY4mStreamHoldsTheFrames)
{
    ASSERT_EQ(run_tool(std::string("--out png --frames 3 --fps 50") + fixed_start).status, 0);
    ToolRun file = run_tool(std::string("--video v.y4m --frames 3 --fps 50") + fixed_start);
    ASSERT_EQ(file.status, 0) << file.err;
    EXPECT_NE(file.out.find("wrote 3 frames to v.y4m"), std::string::npos);
    ToolRun piped = run_tool(std::string("--video - --frames 3 --fps 50") + fixed_start, "> piped.y4m");
    ASSERT_EQ(piped.status, 0) << piped.err;
    EXPECT_NE(piped.err.find("wrote 3 frames to standard output"), std::string::npos); // stdout is the stream
    std::vector<uint8_t> stream = read_bytes(dir / "v.y4m");
    EXPECT_EQ(read_bytes(dir / "piped.y4m"), stream);

    const std::string header = "YUV4MPEG2 W640 H480 F50:1 Ip A1:1 C444 XCOLORRANGE=LIMITED\n";
    const size_t plane = 640 * 480, frame_bytes = 6 + 3 * plane;
    ASSERT_EQ(stream.size(), header.size() + 3 * frame_bytes);
    EXPECT_EQ(std::string(stream.begin(), stream.begin() + static_cast<long>(header.size())), header);
    for (uint32_t k = 1; k <= 3; ++k) {
        PngImage image = read_png((dir / "png" / frame_file_name(k)).string());
        ASSERT_TRUE(image.ok);
        const uint8_t* record = &stream[header.size() + (k - 1) * frame_bytes];
        ASSERT_EQ(std::memcmp(record, "FRAME\n", 6), 0) << k;
        for (size_t i = 0; i < plane; i += 97) { // a spread of pixels over the whole frame
            const png_color& colour = image.palette[image.pixels[i]];
            YuvColour yuv = bt709_limited(colour.red, colour.green, colour.blue);
            ASSERT_EQ(record[6 + i], yuv.y) << k << " at " << i;
            ASSERT_EQ(record[6 + plane + i], yuv.u) << k << " at " << i;
            ASSERT_EQ(record[6 + 2 * plane + i], yuv.v) << k << " at " << i;
        }
    }
}

// A full disk or an output that cannot be made ends the run with status 1 and why.
TEST_F(CaptureRunTest, WriteFailuresAreErrors)
{
    struct Case {
        const char* arguments;
        const char* shell_tail;
        const char* message;
    };
    const Case cases[] = {
        {"--video /dev/full --frames 3", "", "cannot write the video to /dev/full: No space left on device"},
        {"--video - --frames 3", "> /dev/full", "cannot write the video to standard output: No space left"},
        {"--out png --frames 3 --audio /dev/full", "", "No space left on device"},
        {"--out png2 --frames 3", "> /dev/full", "cannot write to standard output"},
        {"--video no-such-folder/v.y4m --frames 3", "", "cannot create the video file no-such-folder/v.y4m"},
        {"--out /dev/full/frames --frames 3", "", "cannot write to the folder /dev/full/frames"},
    };
    for (const Case& c : cases) {
        ToolRun run = run_tool(std::string(c.arguments) + fixed_start, c.shell_tail);
        EXPECT_EQ(run.status, 1) << c.arguments;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << ": " << run.err;
    }
}

// Past the file size limit a write fails (EFBIG) like any other, instead of SIGXFSZ
// killing the tool with the video cut short.
TEST_F(CaptureRunTest, TheFileSizeLimitIsAWriteError)
{
    std::string command = "cd " + shell_quoted(dir.string()) + " && (ulimit -f 100 && exec " + CAPTURE_TOOL +
                          " --video v.y4m --frames 5" + fixed_start + ") 2> tool.err";
    int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw)) << "ended by a signal: " << raw;
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    std::string err = read_text(dir / "tool.err");
    EXPECT_NE(err.find("cannot write the video to v.y4m: File too large"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(dir / "v.y4m"));
}

// A frame that cannot be written stops the run; the frames before it are whole.
TEST_F(CaptureRunTest, AFrameThatCannotBeWrittenStopsTheRun)
{
    fs::create_directories(dir / "png" / frame_file_name(30)); // in the way of frame 30
    ToolRun run = run_tool(std::string("--out png --frames 300") + fixed_start);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("frame_000030.png"), std::string::npos) << run.err;
    for (uint32_t k = 1; k < 30; ++k) EXPECT_TRUE(read_png((dir / "png" / frame_file_name(k)).string()).ok) << k;
    EXPECT_FALSE(fs::exists(dir / "png" / frame_file_name(31)));
    EXPECT_EQ(run.out, ""); // no summary, no command for a broken capture
}

TEST_F(CaptureRunTest, BadArgumentsAndHelp)
{
    ToolRun bad = run_tool("--out x --frames 10 --scale 12");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--scale takes a whole number from 1 to 8, not '12'"), std::string::npos) << bad.err;
    EXPECT_FALSE(fs::exists(dir / "x"));
    ToolRun help = run_tool("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, capture_usage);
}

// The progress line appears only on a terminal, and binary frames never go to one.
TEST_F(CaptureRunTest, TerminalsGetProgressButNoFrames)
{
    ToolRun quiet = run_tool(std::string("--out a --frames 120") + fixed_start);
    ASSERT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, "");
    EXPECT_NE(quiet.out.find("wrote 120 frames to a in "), std::string::npos) << quiet.out;
    EXPECT_NE(quiet.out.find(" frames per second, "), std::string::npos) << quiet.out;
    if (std::system("command -v script > /dev/null") != 0) GTEST_SKIP() << "no script(1) to give the tool a terminal";
    // script(1) runs the tool with a terminal as its stderr; stdout goes to a file.
    std::string inner = std::string(CAPTURE_TOOL) + " --out b --frames 1000 --threads 1" + fixed_start + " > b.out";
    std::string command = "cd " + shell_quoted(dir.string()) + " && script -qec " + shell_quoted(inner) +
                          " /dev/null > terminal.txt";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string terminal = read_text(dir / "terminal.txt");
    for (const char* part : {"\rframe ", "/1000  ", " fps  ", " left"})
        EXPECT_NE(terminal.find(part), std::string::npos) << part << " in " << terminal;
    std::string out = read_text(dir / "b.out");
    EXPECT_EQ(out.find("frame "), std::string::npos) << out; // never on stdout
    EXPECT_NE(out.find("wrote 1000 frames"), std::string::npos) << out;

    // Nor does a stream of binary frames go to a terminal.
    std::string to_terminal = "cd " + shell_quoted(dir.string()) + " && script -qec " +
                              shell_quoted(std::string(CAPTURE_TOOL) + " --video - --frames 1") +
                              " /dev/null > refused.txt";
    EXPECT_NE(std::system(to_terminal.c_str()), 0);
    EXPECT_NE(read_text(dir / "refused.txt").find("pipe it into an encoder"), std::string::npos);
}

// The last line of the output is a command that makes the video, when ffmpeg is there.
TEST_F(CaptureRunTest, ThePrintedCommandMakesTheVideo)
{
    ToolRun run = run_tool(std::string("--out frames --frames 50 --fps 25 --audio music.wav") + fixed_start);
    ASSERT_EQ(run.status, 0) << run.err;
    std::string last = printed_command(run.out);
    ASSERT_EQ(last.rfind("ffmpeg ", 0), 0u) << run.out;
    if (std::system("command -v ffmpeg > /dev/null && command -v ffprobe > /dev/null") != 0)
        GTEST_SKIP() << "ffmpeg is not installed";
    ASSERT_EQ(run_printed_command(last), 0) << last;
    std::string probe = "cd " + shell_quoted(dir.string()) +
                        " && ffprobe -v error -show_entries stream=codec_type,r_frame_rate,nb_frames,width,height,"
                        "color_space -of default=noprint_wrappers=1 frames.mp4 > probe.txt";
    ASSERT_EQ(std::system(probe.c_str()), 0);
    std::string facts = read_text(dir / "probe.txt");
    for (const char* fact : {"codec_type=video", "width=640", "height=480", "r_frame_rate=25/1", "nb_frames=50",
                             "color_space=bt709", "codec_type=audio"})
        EXPECT_NE(facts.find(fact), std::string::npos) << fact << " in\n" << facts;

    // The colours come back as they were: the middle of the first frame's flat background,
    // decoded with the matrix the video is tagged with (another matrix is 6 off or more).
    std::string decode = "cd " + shell_quoted(dir.string()) +
                         " && ffmpeg -loglevel error -y -i frames.mp4 -frames:v 1"
                         " -vf scale=in_color_matrix=bt709:in_range=tv,format=rgb24 -f rawvideo first.rgb";
    ASSERT_EQ(std::system(decode.c_str()), 0);
    std::vector<uint8_t> rgb = read_bytes(dir / "first.rgb");
    PngImage first = read_png((dir / "frames" / frame_file_name(1)).string());
    ASSERT_TRUE(first.ok);
    ASSERT_EQ(rgb.size(), size_t{640} * 480 * 3);
    const size_t at = 100 * 640 + 100; // the opening's line and box are far from here
    const png_color& expected = first.palette[first.pixels[at]];
    for (size_t y = 84; y < 116; ++y)
        for (size_t x = 84; x < 116; ++x) ASSERT_EQ(first.pixels[y * 640 + x], first.pixels[at]) << "not flat";
    EXPECT_NEAR(rgb[at * 3], expected.red, 3);
    EXPECT_NEAR(rgb[at * 3 + 1], expected.green, 3);
    EXPECT_NEAR(rgb[at * 3 + 2], expected.blue, 3);
}

namespace {

constexpr size_t samples_per_frame = 44100 / 60;

// A capture's WAV as 16-bit stereo samples after its 44-byte header.
std::vector<int16_t> wav_samples(const fs::path& wav)
{
    std::vector<uint8_t> bytes = read_bytes(wav);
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

TEST_F(CaptureRunTest, TheWavFollowsTheFrames)
{
    ASSERT_EQ(run_tool(std::string("--out faded --audio faded.wav --press 300") + fixed_start).status, 0);
    ASSERT_EQ(run_tool(std::string("--out kept --audio kept.wav --frames 427") + fixed_start).status, 0);
    std::vector<int16_t> faded = wav_samples(dir / "faded.wav");
    std::vector<int16_t> kept = wav_samples(dir / "kept.wav");
    ASSERT_EQ(faded.size(), 427 * samples_per_frame * 2);
    ASSERT_EQ(kept.size(), faded.size());
    EXPECT_EQ(rms(faded, 1, 219), 0.0); // the opening is silent
    EXPECT_GT(rms(faded, 240, 60), 300.0);
    // The same music without the farewell is many times louder at the fade's end.
    EXPECT_LT(rms(faded, 418, 10), rms(kept, 418, 10) / 8);
    EXPECT_GT(rms(faded, 300, 10), rms(kept, 300, 10) * 0.9); // the first farewell frames barely change
}
