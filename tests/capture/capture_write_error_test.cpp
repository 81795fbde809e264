// The capture's writes that fail: a folder that cannot be written, a full disk, an
// output that cannot be made, the file size limit, a frame in the way. Each ends the
// run with status 1 and why.
#include "capture_fixture.h"

using namespace capture_test;

TEST(Capture, AFolderThatCannotBeWrittenIsAnError)
{
    CaptureOptions options;
    options.out_dir = "/proc/marivane-no-such-folder";
    options.frames = 1;
    EXPECT_EQ(run_capture(options), 1);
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
