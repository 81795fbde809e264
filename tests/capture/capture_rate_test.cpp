// Fractional frame rates: the forms --fps takes, the virtual clocks and sample counts
// that stay exact in fractions, and what a run at such a rate writes.
#include "capture/arguments/capture_rate.h"
#include "capture_fixture.h"
#include "platform/headless/headless.h"
#include "platform/shared/sound/sound_drive.h"

using namespace capture_test;

TEST(CaptureRate, Forms)
{
    struct Case {
        const char* text;
        uint32_t frames, seconds; // 0, 0: refused
    };
    const Case cases[] = {
        {"60", 60, 1},           {"1", 1, 1},                {"1000", 1000, 1},           {"60000/1001", 60000, 1001},
        {"30000/1001", 30000, 1001}, {"24000/1001", 24000, 1001}, {"120/2", 60, 1},        {"1000000/1000", 1000, 1},
        {"59.94", 60000, 1001},  {"29.97", 30000, 1001},     {"23.976", 24000, 1001},     {"119.88", 120000, 1001},
        {"47.952", 48000, 1001}, {"59.940", 60000, 1001},
        // Other decimals are what they say: one place is too few to name a /1001 rate.
        {"12.5", 25, 2},         {"59.9", 599, 10},          {"50.00", 50, 1},            {"5.00", 5, 1},
        {"1000.000", 1000, 1},
        {"0", 0, 0},             {"1001", 0, 0},             {"0/1", 0, 0},               {"1/0", 0, 0},
        {"1/2", 0, 0},           {"0.5", 0, 0},              {"2001/2", 0, 0},            {"1000001/1000001", 0, 0}, {"60/1001", 0, 0},
        {"60/", 0, 0},           {"/1001", 0, 0},            {"60//1", 0, 0},             {"60/1/1", 0, 0},
        {"-60", 0, 0},           {"+60", 0, 0},              {"6e1", 0, 0},               {"59.9401", 0, 0},
        {".5", 0, 0},            {"60.", 0, 0},              {"", 0, 0},                  {" 60", 0, 0},
        {"60 ", 0, 0},           {"18446744073709551677/1", 0, 0}, {"4294967356/4294967296", 0, 0}, {"60,5", 0, 0},
    };
    for (const Case& c : cases) {
        FrameRate rate{7, 1};
        bool taken = parse_frame_rate(c.text, rate);
        EXPECT_EQ(taken, c.frames != 0) << "'" << c.text << "'";
        EXPECT_EQ(rate.frames, taken ? c.frames : 7u) << "'" << c.text << "'";
        EXPECT_EQ(rate.seconds, taken ? c.seconds : 1u) << "'" << c.text << "'";
    }
    EXPECT_EQ(frame_rate_text({60, 1}), "60");
    EXPECT_EQ(frame_rate_text({60000, 1001}), "60000/1001");
}

// After k presents (and the opening's 2000 ms of sleeps): 2000 + floor(k x 1000 x D / N)
// milliseconds and floor(k x 44100 x D / N) samples, up to the largest frame count.
TEST(CaptureRate, ClocksAreExactFractions)
{
    struct Case {
        uint32_t frames, seconds, presents;
        uint64_t elapsed_ms, samples;
    };
    const Case cases[] = {
        {60, 1, 1u, 2016u, 735u},
        {60, 1, 7u, 2116u, 5145u},
        {60000, 1001, 1u, 2016u, 735u},
        {60000, 1001, 59u, 2984u, 43408u},
        {60000, 1001, 60000u, 1003000u, 44144100u},
        {30000, 1001, 3u, 2100u, 4414u},
        {24000, 1001, 24000u, 1003000u, 44144100u},
        {24000, 1001, 7u, 2291u, 12875u},
        {25, 2, 3u, 2240u, 10584u},
        {1000, 1, 100000000u, 100002000u, 4410000000u},
        {60000, 1001, 4294967295u, 71654373038u, 3159957762786u},
        {1, 1, 4294967295u, 4294967297000u, 189408057709500u},
    };
    for (const Case& c : cases) {
        headless_reset();
        headless.rate = {c.frames, c.seconds};
        headless.slept_ms = 2000;
        headless.presents = c.presents;
        EXPECT_EQ(headless_elapsed_ms(), c.elapsed_ms) << c.frames << "/" << c.seconds << " after " << c.presents;
        EXPECT_EQ(sound_frames_for_presents(c.presents, headless.rate), c.samples) << c.frames << "/" << c.seconds << " after " << c.presents;
    }
    // Whole rates give what they gave before fractions: k x 1000 / F and k x 44100 / F.
    for (uint32_t fps : {1u, 24u, 25u, 30u, 50u, 60u, 75u, 144u, 1000u}) {
        headless_reset();
        headless.rate = {fps, 1};
        for (uint32_t k = 0; k < 200000; k += 97) {
            headless.presents = k;
            ASSERT_EQ(headless_elapsed_ms(), uint64_t{k} * 1000 / fps) << fps << " after " << k;
            ASSERT_EQ(sound_frames_for_presents(k, headless.rate), uint64_t{k} * 44100 / fps) << fps << " after " << k;
        }
    }
    headless_reset();
}

// The time of a frame is exact where the plain product k x unit x D would need more
// than 64 bits: terms near 2^32, frame counts near 2^64.
TEST(FrameTime, ExactWhereTheProductOverflows)
{
    struct Case {
        uint64_t frame;
        uint32_t unit;
        FrameRate rate;
        uint64_t time;
    };
    const Case cases[] = {
        {uint64_t{1} << 40, 44100, {4294967291u, 4294967279u}, 48488462649446399u},
        {uint64_t{1} << 63, 1000, {4294967295u, 1}, 2147483648500u},
        {UINT64_MAX, 1, {4294967295u, 4294967295u}, UINT64_MAX},
        {123456789012345u, 44100, {4294967291u, 1000000}, 1267633494404745u},
        {4294967294u, 4294967295u, {4294967295u, 4294967294u}, 18446744056529682436u},
        {7, 1000, {0, 0}, 7000}, // a zero term counts as 1
    };
    for (const Case& c : cases)
        EXPECT_EQ(frame_time(c.frame, c.unit, c.rate), c.time) << c.frame << " at " << c.rate.frames << "/" << c.rate.seconds;
}

// A run at each rate: the y4m header states the fraction, the WAV holds exactly the
// samples of the frames, the printed command carries the same rate.
TEST_F(CaptureRunTest, RunsAtFractionalRates)
{
    struct Case {
        const char* fps;
        const char* header_rate;
        uint32_t frames, seconds;
    };
    const Case cases[] = {
        {"60000/1001", "F60000:1001", 60000, 1001}, {"59.94", "F60000:1001", 60000, 1001},
        {"29.97", "F30000:1001", 30000, 1001},      {"--fps=23.976", "F24000:1001", 24000, 1001},
        {"12.5", "F25:2", 25, 2},                   {"60", "F60:1", 60, 1},
    };
    const uint32_t count = 61;
    const size_t frame_bytes = 6 + 3 * 640 * 480;
    for (const Case& c : cases) {
        fs::remove(dir / "v.y4m");
        fs::remove(dir / "m.wav");
        std::string rate = c.fps[0] == '-' ? std::string(c.fps) : std::string("--fps ") + c.fps;
        ToolRun run = run_tool("--video v.y4m --audio m.wav --frames 61 " + rate + fixed_start);
        ASSERT_EQ(run.status, 0) << c.fps << ": " << run.err;
        std::string header = "YUV4MPEG2 W640 H480 " + std::string(c.header_rate) + " Ip A1:1 C444 XCOLORRANGE=LIMITED\n";
        std::vector<uint8_t> stream = read_bytes(dir / "v.y4m");
        ASSERT_GE(stream.size(), header.size());
        EXPECT_EQ(std::string(stream.begin(), stream.begin() + static_cast<long>(header.size())), header) << c.fps;
        EXPECT_EQ(stream.size(), header.size() + count * frame_bytes) << c.fps;
        WavFile wav = read_wav(dir / "m.wav");
        EXPECT_TRUE(wav.valid) << c.fps;
        EXPECT_EQ(wav.data_bytes, uint64_t{count} * 44100 * c.seconds / c.frames * 4) << c.fps;
    }

    // The PNG sequence has no rate of its own: the command gives it, and the video has it.
    ToolRun png = run_tool(std::string("--out f --frames 30 --fps 59.94") + fixed_start);
    ASSERT_EQ(png.status, 0) << png.err;
    EXPECT_NE(png.err.find("at 60000/1001 fps"), std::string::npos) << png.err;
    std::string last = printed_command(png.err);
    ASSERT_EQ(last.rfind("ffmpeg -framerate 60000/1001 ", 0), 0u) << last;
    if (std::system("command -v ffmpeg > /dev/null && command -v ffprobe > /dev/null") != 0)
        GTEST_SKIP() << "ffmpeg is not installed";
    ASSERT_EQ(run_printed_command(last), 0) << last;
    std::string probe = "cd " + shell_quoted(dir.string()) +
                        " && ffprobe -v error -show_entries stream=r_frame_rate,nb_frames -of compact f.mp4 > probe.txt";
    ASSERT_EQ(std::system(probe.c_str()), 0);
    EXPECT_NE(read_text(dir / "probe.txt").find("r_frame_rate=60000/1001|nb_frames=30"), std::string::npos)
        << read_text(dir / "probe.txt");
}
