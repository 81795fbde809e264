// Ctrl+C, SIGTERM and SIGHUP during a capture: the run ends at a frame boundary with
// everything it wrote whole and in step, says "interrupted", exits with 128 + signal.
#include "capture_fixture.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <thread>

using namespace capture_test;

namespace {

// The tool as a child in `dir`, its output in tool.out and tool.err.
pid_t start_tool(const fs::path& dir, const std::vector<std::string>& arguments)
{
    pid_t child = fork();
    if (child != 0) return child;
    if (chdir(dir.c_str()) != 0) _exit(120);
    int out = open("tool.out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open("tool.err", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(121);
    std::vector<char*> argv = {const_cast<char*>("marivane-capture")};
    for (const std::string& word : arguments) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execv(CAPTURE_TOOL, argv.data());
    _exit(122);
}

// The frame count in "interrupted: wrote K frames", or -1.
long interrupted_frames(const std::string& summary)
{
    size_t at = summary.find("interrupted: wrote ");
    return at == std::string::npos ? -1 : std::atol(summary.c_str() + at + 19);
}

} // namespace

TEST_F(CaptureRunTest, AStopSignalEndsTheRunWithWholeFiles)
{
    struct Case {
        int signal;
        std::vector<std::string> arguments;
        const char* sign_of_progress; // the run is well under way once this exists
        uint32_t frames, seconds;     // the rate
    };
    const Case cases[] = {
        {SIGINT, {"--out", "png", "--audio", "m.wav"}, "png/frame_000040.png", 60, 1},
        {SIGTERM, {"--video", "v.y4m", "--audio=m.wav", "--fps", "59.94"}, "m.wav", 60000, 1001},
        {SIGHUP, {"--out=png", "--audio", "m.wav", "--fps", "24000/1001", "--threads", "4"}, "png/frame_000100.png",
         24000, 1001},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir / "png");
        fs::remove(dir / "v.y4m");
        fs::remove(dir / "m.wav");
        std::vector<std::string> arguments = c.arguments;
        for (const char* word : {"--frames", "100000", "--start-time", "1000000000"}) arguments.push_back(word);
        pid_t child = start_tool(dir, arguments);
        ASSERT_GT(child, 0);
        auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // The files take their names at the end: until then they are hidden beside them.
        while (!fs::exists(being_written(dir, c.sign_of_progress)) && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // The stream's run is under way once a few frames are out.
        std::error_code missing;
        while (fs::file_size(being_written(dir, "v.y4m"), missing) < 20'000'000 && !missing &&
               std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        kill(child, c.signal);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "signal " << c.signal << " ended the process itself";
        EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal);

        EXPECT_EQ(read_text(dir / "tool.out"), "");
        std::string out = read_text(dir / "tool.err");
        long written = interrupted_frames(out);
        ASSERT_GT(written, 20) << out;
        ASSERT_LT(written, 100000);
        auto frames = static_cast<uint32_t>(written);
        EXPECT_NE(out.find("\nffmpeg "), std::string::npos) << out; // the command for what there is

        if (fs::exists(dir / "png")) {
            for (uint32_t k = 1; k <= frames; ++k)
                ASSERT_TRUE(read_png((dir / "png" / frame_file_name(k)).string()).ok) << "frame " << k;
            EXPECT_FALSE(fs::exists(dir / "png" / frame_file_name(frames + 1)));
            EXPECT_EQ(std::distance(fs::directory_iterator(dir / "png"), fs::directory_iterator()), written);
        } else {
            const size_t header = std::string("YUV4MPEG2 W640 H480 F60000:1001 Ip A1:1 C444 XCOLORRANGE=LIMITED\n").size();
            EXPECT_EQ(fs::file_size(dir / "v.y4m"), header + frames * size_t{6 + 3 * 640 * 480});
        }
        // The header states what the file holds: the samples of exactly the frames written.
        WavFile wav = read_wav(dir / "m.wav");
        EXPECT_TRUE(wav.valid) << "signal " << c.signal;
        EXPECT_EQ(wav.data_bytes, uint64_t{frames} * 44100 * c.seconds / c.frames * 4) << "signal " << c.signal;
    }
}
