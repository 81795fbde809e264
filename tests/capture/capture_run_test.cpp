// Whole runs of the capture tool: the indexed frames, the same whatever the number
// of encoders, scaled, as a y4m stream in a file or on standard output, and the WAV
// in step with the frames.
#include "capture/encoders/yuv_rows.h"
#include "capture/outputs/y4m_frames.h"
#include "capture_fixture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

using namespace capture_test;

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

// The same command, the same bytes, while every processor is kept busy: which encoder
// takes which frame then changes from run to run. The frames after the press hold the
// long runs of one colour whose compression once changed with the encoder's memory.
TEST_F(CaptureRunTest, TheSameCommandGivesTheSameBytesOnABusyMachine)
{
    std::atomic<bool> busy{true};
    std::vector<std::thread> spinners;
    for (unsigned i = 0; i < std::max(2u, std::thread::hardware_concurrency()); ++i)
        spinners.emplace_back([&busy] {
            for (volatile uint64_t n = 0; busy.load(std::memory_order_relaxed);) n = n + 1;
        });
    constexpr uint32_t runs = 5, frames = 80;
    const auto out = [](uint32_t r) { return std::string(1, 'r').append(std::to_string(r)); };
    for (uint32_t r = 0; r < runs; ++r) {
        ToolRun run = run_tool("--out " + out(r) + " --press 241 --from 221f --duration 80f --threads 4" + fixed_start);
        ASSERT_EQ(run.status, 0) << run.err;
    }
    busy = false;
    for (std::thread& spinner : spinners) spinner.join();
    for (uint32_t k = 1; k <= frames; ++k) {
        const std::vector<uint8_t> first = read_bytes(dir / "r0" / frame_file_name(k));
        ASSERT_FALSE(first.empty()) << frame_file_name(k);
        for (uint32_t r = 1; r < runs; ++r)
            EXPECT_EQ(read_bytes(dir / out(r) / frame_file_name(k)), first)
                << "run " << r << ", " << frame_file_name(k);
    }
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
    EXPECT_NE(file.err.find("wrote 3 frames to v.y4m"), std::string::npos);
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

// Without --audio the intro runs muted, its module neither unpacked nor mixed: the
// frames are those of a run with the music, to the same last frame of the farewell.
TEST_F(CaptureRunTest, WithoutTheWavTheFramesAreThoseWithTheMusic)
{
    fs::create_directories(dir / "tmp");
    setenv("TMPDIR", (dir / "tmp").c_str(), 1);
    ToolRun muted = run_tool(std::string("--out muted --press 300") + fixed_start);
    ToolRun with_music = run_tool(std::string("--out music --press 300 --audio m.wav") + fixed_start);
    unsetenv("TMPDIR");
    ASSERT_EQ(muted.status, 0) << muted.err;
    ASSERT_EQ(with_music.status, 0) << with_music.err;
    EXPECT_NE(read_wav(dir / "m.wav").samples, std::vector<int16_t>(read_wav(dir / "m.wav").samples.size()));
    const uint32_t frames = 220 + 79 + 128; // the opening, the show to the press, the farewell
    for (uint32_t k = 1; k <= frames; ++k) {
        std::string name = frame_file_name(k);
        ASSERT_FALSE(read_bytes(dir / "muted" / name).empty()) << name;
        ASSERT_EQ(read_bytes(dir / "muted" / name), read_bytes(dir / "music" / name)) << name;
    }
    EXPECT_FALSE(fs::exists(dir / "muted" / frame_file_name(frames + 1)));
    EXPECT_FALSE(fs::exists(dir / "music" / frame_file_name(frames + 1)));
    EXPECT_TRUE(fs::is_empty(dir / "tmp"));
}
