// The music alone (--audio without --out or --video), as WAV and as FLAC: the same
// samples as the WAV written beside the frames of the same span, and the FLAC's
// name by its ending.
#include "capture/arguments/audio_format.h"
#include "capture_fixture.h"

#include <algorithm>
#include <set>

using namespace capture_test;

namespace {

bool have_ffmpeg()
{
    return std::system("command -v ffmpeg > /dev/null") == 0;
}

// The FLAC's samples as 16-bit stereo, decoded by ffmpeg.
std::vector<int16_t> decoded_flac(const fs::path& file)
{
    std::string command = "ffmpeg -v error -i " + shell_quoted(file.string()) + " -f s16le -ac 2 -";
    std::vector<int16_t> samples;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return samples;
    int16_t chunk[4096];
    for (size_t got; (got = std::fread(chunk, sizeof chunk[0], 4096, pipe)) > 0;)
        samples.insert(samples.end(), chunk, chunk + got);
    pclose(pipe);
    return samples;
}

std::set<std::string> entries_of(const fs::path& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

} // namespace

TEST(CaptureAudioFormats, ByTheNamesEnding)
{
    const std::pair<const char*, AudioFormat> cases[] = {
        {"m.flac", AudioFormat::flac}, {"M.FLAC", AudioFormat::flac}, {".flac", AudioFormat::flac},
        {"d/.Flac", AudioFormat::flac}, {"m.wav", AudioFormat::wav},  {"flac", AudioFormat::wav},
        {"m.flac.wav", AudioFormat::wav}, {"m", AudioFormat::wav},
    };
    for (const auto& [name, format] : cases) EXPECT_EQ(audio_format_of(name), format) << name;
}

// For each span, the music alone in either format, and FLAC beside the frames, hold
// the samples of the WAV beside the frames; the WAV alone is that file byte for byte.
TEST_F(CaptureRunTest, TheMusicAloneIsTheMusicBesideTheFrames)
{
    if (!have_ffmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
    struct Span {
        const char* label;
        const char* words;
        uint32_t frames; // that the span writes
    };
    const Span spans[] = {
        {"--duration", "--duration 10", 600},
        {"--from and --duration", "--from 5 --duration 3.5", 210},
        // The press before frame 361 starts the farewell's 128 frames, whose end ends the run.
        {"--press-at", "--press-at 6 --from 4", 360 + 128 - 240},
    };
    for (const Span& span : spans) {
        fs::remove_all(dir / "frames");
        std::string common = std::string(" --start-time 1000000000 -y ") + span.words;
        ToolRun beside = run_tool("--out frames --audio beside.wav" + common);
        ASSERT_EQ(beside.status, 0) << span.label << ": " << beside.err;
        std::vector<uint8_t> want = read_bytes(dir / "beside.wav");
        WavFile wav = read_wav(dir / "beside.wav");
        ASSERT_TRUE(wav.valid) << span.label;
        ASSERT_EQ(wav.samples.size(), size_t{span.frames} * 735 * 2) << span.label;
        fs::remove_all(dir / "frames");
        ToolRun flac_beside = run_tool("--out frames --audio beside.flac" + common);
        ASSERT_EQ(flac_beside.status, 0) << span.label << ": " << flac_beside.err;
        EXPECT_EQ(decoded_flac(dir / "beside.flac"), wav.samples) << span.label << ": the FLAC beside the frames";
        fs::remove_all(dir / "frames");

        for (const char* name : {"alone.wav", "alone.flac"}) {
            ToolRun alone = run_tool(std::string("--audio ") + name + common);
            ASSERT_EQ(alone.status, 0) << span.label << ", " << name << ": " << alone.err;
            EXPECT_EQ(alone.out, "") << span.label << ", " << name;
            // Nothing to join: the summary alone, its file's size and the repeat options.
            const std::string wrote = "marivane-capture: wrote " + std::to_string(span.frames) + " frames to " + name + " in ";
            EXPECT_EQ(alone.err.substr(0, wrote.size()), wrote) << span.label << ", " << name;
            EXPECT_NE(alone.err.find(", " + std::to_string(fs::file_size(dir / name)) + " bytes"), std::string::npos)
                << alone.err;
            EXPECT_NE(alone.err.find("\nmarivane-capture: repeat with: --start-time 1000000000 "), std::string::npos)
                << alone.err;
            EXPECT_EQ(std::count(alone.err.begin(), alone.err.end(), '\n'), 3) << alone.err;
            if (name == std::string("alone.wav")) EXPECT_EQ(read_bytes(dir / name), want) << span.label;
            else EXPECT_EQ(decoded_flac(dir / name), wav.samples) << span.label << ": the FLAC alone";
        }
        // No pictures made, nothing hidden left.
        EXPECT_EQ(entries_of(dir), (std::set<std::string>{"alone.flac", "alone.wav", "beside.flac", "beside.wav",
                                                          "tool.err", "tool.out"}))
            << span.label;
    }
}

// A music alone that cannot be: one line, status 2, nothing made.
TEST_F(CaptureRunTest, TheMusicAloneRefusesInOneLine)
{
    struct Case {
        const char* arguments;
        const char* said;
    };
    const Case cases[] = {
        {"--audio m.wav", "without --frames or --duration the intro only ends after a --press"},
        {"--audio m.flac --from 10", "without --frames or --duration the intro only ends after a --press"},
        {"--audio m.flac --frames 5 --manifest m.txt", "--manifest lists frames: give --out or --video beside --audio"},
        {"--video - --audio m.flac --frames 5", "--audio beside --video - is read as it is written: give a .wav"},
    };
    for (const Case& c : cases) {
        ToolRun run = run_tool(c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments;
        EXPECT_EQ(run.err, std::string("marivane-capture: ") + c.said + "\n") << c.arguments;
        EXPECT_EQ(run.out, "") << c.arguments;
        EXPECT_EQ(entries_of(dir), (std::set<std::string>{"tool.err", "tool.out"})) << c.arguments;
    }
}
