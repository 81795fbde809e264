// What the capture tool tells: the progress line (on a terminal only) and the
// summary, the shell quoting and the encoder command it prints, and that command
// making the video.
#include "capture/arguments/capture_repeat.h"
#include "capture/capture_progress.h"
#include "capture_fixture.h"

using namespace capture_test;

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
    for (const Case& c : cases) EXPECT_EQ(i_command_word(c.word), c.quoted);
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
        // ffmpeg's pattern reads a % of the folder's as the start of a number.
        {"100%", "", "", {60, 1}, {"-i 100%%/frame_%06d.png ", " 100%.mp4"}, {}},
        {"f", "", "", {60000, 1001}, {"ffmpeg -framerate 60000/1001 -start_number 1 "}, {}},
        {"f", "", "", {25, 2}, {"-framerate 25/2 "}, {}},
        // A name ffmpeg would take for an option or a protocol is a path from "." (run below).
        {"", "-clip.y4m", "-a.wav", {60, 1}, {"-i ./-clip.y4m -i ./-a.wav ", " ./-clip.mp4"}, {}},
        {"-fr", "", "", {60, 1}, {"-i ./-fr/frame_%06d.png ", " ./-fr.mp4"}, {}},
        {"", "clip:2.y4m", "a:b/m.wav", {60, 1}, {"-i ./clip:2.y4m -i ./a:b/m.wav ", " ./clip:2.mp4"}, {}},
        {"/tmp/-fr:1", "", "/m:1.wav", {60, 1}, {"-i /tmp/-fr:1/frame_%06d.png -i /m:1.wav ", " /tmp/-fr:1.mp4"}, {}},
        {"", "a/b:c.y4m", "", {60, 1}, {"-i a/b:c.y4m ", " a/b:c.mp4"}, {}},
        {"", "-", "-m.wav", {60, 1}, {"-i file:-m.wav "}, {"./"}},
    };
    for (const Case& c : cases) {
        CaptureOptions options;
        options.out_dir = c.out_dir;
        options.video_path = c.video;
        options.audio_path = c.audio;
        options.fps = c.fps;
        decide_output(options);
        std::string command = encoder_command(options);
        for (const char* part : c.parts) EXPECT_NE(command.find(part), std::string::npos) << command << "\nwants: " << part;
        for (const char* part : c.absent) EXPECT_EQ(command.find(part), std::string::npos) << command << "\nhas: " << part;
    }
}

// The progress line appears only on a terminal, and binary frames never go to one.
TEST_F(CaptureRunTest, TerminalsGetProgressButNoFrames)
{
    ToolRun quiet = run_tool(std::string("--out a --frames 120") + fixed_start);
    ASSERT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.out, "");
    EXPECT_EQ(quiet.err.find("marivane-capture: wrote 120 frames to a in "), 0u) << quiet.err;
    EXPECT_NE(quiet.err.find(" frames per second, "), std::string::npos) << quiet.err;
    if (std::system("command -v script > /dev/null") != 0) GTEST_SKIP() << "no script(1) to give the tool a terminal";
    // script(1) runs the tool with a terminal as its stderr; stdout goes to a file.
    std::string inner = std::string(CAPTURE_TOOL) + " --out b --frames 1000 --threads 1" + fixed_start + " > b.out";
    std::string command = "cd " + shell_quoted(dir.string()) + " && script -qec " + shell_quoted(inner) +
                          " /dev/null > terminal.txt";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string terminal = read_text(dir / "terminal.txt");
    for (const char* part : {"\rmarivane-capture: frame ", "/1000  ", " fps  ", " left"})
        EXPECT_NE(terminal.find(part), std::string::npos) << part << " in " << terminal;
    EXPECT_EQ(read_text(dir / "b.out"), ""); // never on stdout
    EXPECT_NE(terminal.find("wrote 1000 frames"), std::string::npos) << terminal;

    // Nor does a stream of binary frames go to a terminal.
    std::string to_terminal = "cd " + shell_quoted(dir.string()) + " && script -qec " +
                              shell_quoted(std::string(CAPTURE_TOOL) + " --video - --frames 1") +
                              " /dev/null > refused.txt";
    EXPECT_NE(std::system(to_terminal.c_str()), 0);
    EXPECT_NE(read_text(dir / "refused.txt").find("pipe it into an encoder"), std::string::npos);

    // A mistake at a terminal is its line, then where the options are told (elsewhere the line alone).
    std::string mistake = "cd " + shell_quoted(dir.string()) + " && script -qec " +
                          shell_quoted(std::string(CAPTURE_TOOL) + " --frames 2") + " /dev/null > mistake.txt";
    EXPECT_NE(std::system(mistake.c_str()), 0);
    EXPECT_EQ(read_text(dir / "mistake.txt"), "marivane-capture: say where the frames go: --out DIR for PNG files or "
                                              "--video FILE.y4m for one stream\r\n"
                                              "marivane-capture: --help lists the options\r\n");
}

// Every line the tool prints starts with its name, but the command, which is for copying.
TEST_F(CaptureRunTest, EveryLineButTheCommandNamesTheTool)
{
    struct Case {
        const char* arguments;
        bool piped;       // the video on standard output, the summary and command on standard error
        bool no_tmpdir;   // the module's temporary file cannot be made: a silent WAV and a line why
        int status;
        bool command;     // the summary's stream ends with the ffmpeg command
    };
    const Case cases[] = {
        {"--out a --frames 3", false, false, 0, true},
        {"--out a --frames 3", false, false, 1, false}, // the frames of the run before are in the way
        {"--video - --frames 3", true, false, 0, true},
        {"--out b --frames x", false, false, 2, false},
        {"--video no/such/folder/v.y4m --frames 3", false, false, 1, false},
        {"--out c --frames 3 --audio m.wav", false, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        fs::remove(dir / "tool.out");
        if (c.no_tmpdir) setenv("TMPDIR", (dir / "missing").c_str(), 1);
        ToolRun run = run_tool(c.arguments, c.piped ? "> /dev/null" : "");
        unsetenv("TMPDIR");
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.out, "");
        std::string& summary_stream = run.err;
        if (c.command) {
            std::string command = printed_command(summary_stream);
            EXPECT_EQ(command.rfind("ffmpeg ", 0), 0u) << summary_stream;
            summary_stream.erase(summary_stream.size() - command.size());
        }
        if (c.no_tmpdir) {
            EXPECT_NE(run.err.find("marivane-capture: the temporary file cannot be made"), std::string::npos) << run.err;
        }
        std::string text = run.out + run.err;
        EXPECT_FALSE(text.empty());
        for (size_t at = 0, end = 0; at < text.size(); at = end + 1) {
            end = std::min(text.find('\n', at), text.size());
            EXPECT_EQ(text.compare(at, 18, "marivane-capture: "), 0) << text.substr(at, end - at);
        }
    }
}

// Names that ffmpeg would read as an option or a protocol: the printed command, run
// as it stands, makes the video from the frames and the music all the same.
TEST_F(CaptureRunTest, ThePrintedCommandTakesAnyName)
{
    if (std::system("command -v ffmpeg > /dev/null && command -v ffprobe > /dev/null") != 0)
        GTEST_SKIP() << "ffmpeg is not installed";
    struct Case {
        const char* option;
        const char* name;
        const char* audio;
        const char* video; // what the command makes
    };
    const Case cases[] = {
        {"--video", "-clip.y4m", "-a.wav", "-clip.mp4"},
        {"--out", "-fr", "-b.wav", "-fr.mp4"},
        {"--video", "clip:2.y4m", "m:1.wav", "clip:2.mp4"},
        {"--out", "fr:1", "c.wav", "fr:1.mp4"},
    };
    for (const Case& c : cases) {
        ToolRun run = run_tool(std::string(c.option) + " " + c.name + " --audio " + c.audio + " --frames 3" + fixed_start);
        ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
        std::string last = printed_command(run.err);
        EXPECT_EQ(run_printed_command(last), 0) << last;
        std::string probe = "ffprobe -v error -show_entries stream=codec_type,nb_frames -of csv=p=0 " +
                            shell_quoted((dir / c.video).string()) + " > " + shell_quoted((dir / "probe.txt").string());
        EXPECT_EQ(std::system(probe.c_str()), 0) << last;
        EXPECT_EQ(read_text(dir / "probe.txt").rfind("video,3\naudio,", 0), 0u) << last; // the frames and the music
    }
}

// The last line of the output is a command that makes the video, when ffmpeg is there.
TEST_F(CaptureRunTest, ThePrintedCommandMakesTheVideo)
{
    ToolRun run = run_tool(std::string("--out frames --frames 50 --fps 25 --audio music.wav") + fixed_start);
    ASSERT_EQ(run.status, 0) << run.err;
    std::string last = printed_command(run.err);
    ASSERT_EQ(last.rfind("ffmpeg ", 0), 0u) << run.err;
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

// The time left is known wherever the end is: --frames and --duration, or a press,
// whose farewell closes the intro 128 frames on.
TEST(CaptureReport, TheEndOfARunIsKnownFromItsPresses)
{
    struct Case {
        std::vector<const char*> words;
        uint32_t last, shown; // the last frame made, and the progress line's total
    };
    const Case cases[] = {
        {{"--press-at", "60"}, 3728, 3728},
        {{"--press-at", "1:00", "--from", "0:30"}, 3728, 1928},
        {{"--press", "3601", "--press", "200"}, 327, 327},
        {{"--press", "300", "--frames", "400"}, 400, 400},
        {{"--press", "300", "--frames", "900"}, 427, 427},
        {{"--duration", "10", "--from", "5"}, 900, 600},
        {{"--frames", "600", "--fps", "50"}, 600, 600},
    };
    for (const Case& c : cases) {
        std::vector<const char*> words = {"--out", "f"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        CaptureOptions options;
        ASSERT_EQ(parse(words, options), "") << c.words[1];
        EXPECT_EQ(last_frame_of(options), c.last) << c.words[0] << " " << c.words[1];
        uint32_t shown = last_frame_of(options) - options.skip;
        EXPECT_EQ(shown, c.shown) << c.words[1];
        EXPECT_NE(progress_text(10, shown, 1.0, 60).find(" left"), std::string::npos);
    }
}

TEST(CaptureReport, WhatWasWritten)
{
    struct Case {
        uint32_t frames;
        FrameRate fps;
        uint64_t bytes;
        const char* text;
    };
    const Case cases[] = {
        {3728, {60, 1}, 70974223, "3728 frames, 62.13 s at 60 fps, 70974223 bytes (67.7 MiB)"},
        {1, {60000, 1001}, 1, "1 frame, 0.02 s at 60000/1001 fps, 1 byte"},
        {600, {25, 1}, 1023, "600 frames, 24.00 s at 25 fps, 1023 bytes"},
        {0, {60, 1}, 1024, "0 frames, 0.00 s at 60 fps, 1024 bytes (1.0 KiB)"},
        {100, {24, 1}, uint64_t{5} << 30, "100 frames, 4.17 s at 24 fps, 5368709120 bytes (5.0 GiB)"},
    };
    for (const Case& c : cases) EXPECT_EQ(video_text(c.frames, c.fps, c.bytes), c.text);
}

// Every line for a person goes to stderr, stdout carrying the stream or nothing; the
// summary tells the frames, the length, the bytes and the options that repeat the run.
TEST_F(CaptureRunTest, TheSummaryTellsItAllOnStandardError)
{
    struct Case {
        const char* arguments;
        const char* shell_tail;
        const char* written; // the files whose bytes the summary counts
        const char* repeat;
    };
    const Case cases[] = {
        {"--out png --frames 30", "", "png", "--start-time 1000000000 --fps 60"},
        {"--video v.y4m --press 20 --fps 50", "", "v.y4m", "--start-time 1000000000 --fps 50 --press 20"},
        {"--video - --frames 3 --press-at 0.01", "> stream.y4m", "stream.y4m", "--start-time 1000000000 --fps 60 --press 2"},
        {"--video v.mkv --frames 12 --fps 30000/1001", "", "v.mkv", "--start-time 1000000000 --fps 30000/1001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        ToolRun run = run_tool(std::string(c.arguments) + fixed_start, c.shell_tail);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "");
        uint64_t bytes = 0;
        fs::path written = dir / c.written;
        if (fs::is_directory(written))
            for (const fs::directory_entry& entry : fs::directory_iterator(written)) bytes += entry.file_size();
        else
            bytes = fs::file_size(written);
        size_t at = run.err.find("marivane-capture: written: ");
        ASSERT_NE(at, std::string::npos) << run.err;
        EXPECT_NE(run.err.find(" fps, " + std::to_string(bytes) + " bytes", at), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("marivane-capture: repeat with: " + std::string(c.repeat) + "\n"), std::string::npos)
            << run.err;
    }
}

namespace {

// The options after "repeat with: " in a summary.
std::string repeat_options_in(const std::string& summary)
{
    const std::string prefix = "repeat with: ";
    size_t at = summary.find(prefix);
    if (at == std::string::npos) return {};
    at += prefix.size();
    return summary.substr(at, summary.find('\n', at) - at);
}

} // namespace

// A run without --start-time (the clock is now) is made again, byte for byte, from
// the options its summary names, which its manifest's first line names too; an .mp4
// as well, whose muxer writes no clock or random identifier.
TEST_F(CaptureRunTest, TheRepeatOptionsMakeTheSameFrames)
{
    ToolRun first = run_tool("--out a --press-at 12 --manifest a.txt");
    ASSERT_EQ(first.status, 0) << first.err;
    std::string repeat = repeat_options_in(first.err);
    ASSERT_NE(repeat, "") << first.err;
    std::string manifest = read_text(dir / "a.txt");
    EXPECT_EQ(manifest.rfind("marivane-capture manifest 1 " + repeat + " ", 0), 0u) << manifest.substr(0, 200);
    ToolRun again = run_tool("--out b " + repeat);
    ASSERT_EQ(again.status, 0) << again.err;
    size_t frames = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir / "a")) {
        EXPECT_EQ(read_bytes(entry.path()), read_bytes(dir / "b" / entry.path().filename())) << entry.path();
        ++frames;
    }
    EXPECT_EQ(frames, 720u + 128);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "b"), fs::directory_iterator()), static_cast<long>(frames));

    ToolRun video = run_tool("--video a.mp4 --frames 300");
    ASSERT_EQ(video.status, 0) << video.err;
    ASSERT_EQ(run_tool("--video b.mp4 --frames 300 " + repeat_options_in(video.err)).status, 0);
    EXPECT_EQ(read_bytes(dir / "a.mp4"), read_bytes(dir / "b.mp4"));
}
