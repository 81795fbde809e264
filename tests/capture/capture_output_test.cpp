// What the capture does where it writes: each file whole and new, or an error; the
// outputs of an earlier run are refused or, with --overwrite, replaced; links
// planted at an output's name are never followed; a failed run leaves no empty or
// cut-off file; standard output carries the stream and nothing else.
#include "capture_fixture.h"
#include "platform/headless/headless_audio.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

using namespace capture_test;

namespace {

std::set<std::string> names_in(const fs::path& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

void write_text(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

// A file is written whole, as a new one, or it is an error.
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

TEST_F(CaptureRunTest, EarlierOutputsAreRefusedUnlessOverwritten)
{
    struct Case {
        const char* arguments;
        int status;
        std::vector<const char*> messages;
        bool frames_replaced, video_replaced, audio_replaced;
    };
    const Case cases[] = {
        {"--out old --frames 2", 1,
         {"marivane-capture: old already holds 3 frame files (frame_*.png) of an earlier capture: --overwrite (or -y)"},
         false, false, false},
        {"--out old --frames 2 -y", 0, {}, true, false, false},
        {"--video v.y4m --frames 2", 1, {"marivane-capture: v.y4m (--video) exists: --overwrite (or -y) replaces it"},
         false, false, false},
        {"--video=v.y4m --frames=2 --overwrite", 0, {}, false, true, false},
        // Every problem is named, and nothing is touched while one remains.
        {"--out old --frames 2 --audio m.wav", 1, {"old already holds 3 frame files", "m.wav (--audio) exists"},
         false, false, false},
        {"--out new --frames 2 --audio m.wav", 1, {"m.wav (--audio) exists"}, false, false, false},
        {"--out old --frames 2 --audio m.wav -y", 0, {}, true, false, true},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir / "old");
        fs::remove_all(dir / "new");
        fs::create_directories(dir / "old");
        for (uint32_t k = 1; k <= 3; ++k) write_text(dir / "old" / frame_file_name(k), "old frame");
        write_text(dir / "old" / "notes.txt", "notes");
        fs::create_directory(dir / "old" / "frame_000009.png"); // a folder is no frame file
        write_text(dir / "v.y4m", "old video");
        write_text(dir / "m.wav", "old music");

        ToolRun run = run_tool(std::string(c.arguments) + fixed_start);
        EXPECT_EQ(run.status, c.status) << c.arguments << ": " << run.err;
        for (const char* message : c.messages)
            EXPECT_NE(run.err.find(message), std::string::npos) << c.arguments << ": " << run.err;
        if (c.frames_replaced) {
            // Exactly this run's frames: the old third one is gone, other files stay.
            EXPECT_EQ(names_in(dir / "old"),
                      (std::set<std::string>{frame_file_name(1), frame_file_name(2), "frame_000009.png", "notes.txt"}))
                << c.arguments;
            EXPECT_TRUE(read_png((dir / "old" / frame_file_name(2)).string()).ok) << c.arguments;
        } else {
            for (uint32_t k = 1; k <= 3; ++k) EXPECT_EQ(read_text(dir / "old" / frame_file_name(k)), "old frame") << c.arguments;
        }
        EXPECT_EQ(read_text(dir / "old" / "notes.txt"), "notes");
        if (c.video_replaced)
            EXPECT_EQ(read_text(dir / "v.y4m").rfind("YUV4MPEG2 ", 0), 0u) << c.arguments;
        else
            EXPECT_EQ(read_text(dir / "v.y4m"), "old video") << c.arguments;
        if (c.audio_replaced)
            EXPECT_TRUE(read_wav(dir / "m.wav").valid) << c.arguments;
        else
            EXPECT_EQ(read_text(dir / "m.wav"), "old music") << c.arguments;
        if (c.status != 0) {
            EXPECT_EQ(run.out, "") << c.arguments;
            EXPECT_FALSE(fs::exists(dir / "new")) << c.arguments;
        }
    }
}

// A link at an output's name, to someone's file or to nowhere: the file it names is
// never written, made or removed, whatever the options.
TEST_F(CaptureRunTest, PlantedLinksAreNeverFollowed)
{
    struct Case {
        const char* link;    // where the link is planted
        bool dangling;       // to a name where nothing is, or to the precious file
        const char* arguments;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"out/frame_000002.png", false, "--out out --frames 3", 1, "out already holds 1 frame file (frame_*.png)"},
        {"out/frame_000002.png", false, "--out out --frames 3 -y", 0, ""},
        {"out/frame_000002.png", true, "--out out --frames 3", 1, "out already holds 1 frame file"},
        {"out/frame_000002.png", true, "--out out --frames 3 --overwrite", 0, ""},
        {"v.y4m", false, "--video v.y4m --frames 3", 1, "v.y4m (--video) is a symbolic link"},
        {"v.y4m", false, "--video v.y4m --frames 3 -y", 1, "v.y4m (--video) is a symbolic link"},
        {"v.y4m", true, "--video v.y4m --frames 3 -y", 1, "v.y4m (--video) is a symbolic link"},
        {"m.wav", false, "--out out --frames 3 --audio m.wav -y", 1, "m.wav (--audio) is a symbolic link"},
        {"m.wav", true, "--out out --frames 3 --audio m.wav", 1, "m.wav (--audio) is a symbolic link"},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir / "out");
        fs::remove(dir / "v.y4m");
        fs::remove(dir / "m.wav");
        fs::remove(dir / "nowhere");
        fs::create_directories(dir / "out");
        write_text(dir / "precious", "precious");
        fs::create_symlink(dir / (c.dangling ? "nowhere" : "precious"), dir / c.link);

        ToolRun run = run_tool(std::string(c.arguments) + fixed_start);
        EXPECT_EQ(run.status, c.status) << c.arguments << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << ": " << run.err;
        EXPECT_EQ(read_text(dir / "precious"), "precious") << c.arguments;
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "nowhere"))) << c.arguments;
        if (c.status == 0) { // the link is gone, a frame of this run is in its place
            EXPECT_FALSE(fs::is_symlink(dir / c.link)) << c.arguments;
            EXPECT_TRUE(read_png((dir / c.link).string()).ok) << c.arguments;
        } else {
            EXPECT_TRUE(fs::is_symlink(dir / c.link)) << c.arguments;
        }
    }

    // A link planted after the checks, while the run writes: the creation refuses it.
    fs::create_symlink(dir / "nowhere", dir / "late.png");
    fs::create_symlink(dir / "precious", dir / "late.wav");
    EXPECT_FALSE(write_whole_file((dir / "late.png").string(), {1, 2, 3}));
    EXPECT_FALSE(headless_audio_write_wav((dir / "late.wav").string().c_str()));
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "nowhere")));
    EXPECT_EQ(read_text(dir / "precious"), "precious");
}

// A full disk (a file size limit stands in for it) or a full device: the run fails
// and takes away the video and the WAV it made; frames left behind are whole.
TEST_F(CaptureRunTest, AFailedRunLeavesNoEmptyOrCutOffFile)
{
    struct Case {
        const char* arguments;
        int size_limit_kb; // 0: none
        const char* message;
    };
    const Case cases[] = {
        {"--video v.y4m --frames 10 --audio m.wav", 2000, "cannot write the video to v.y4m: File too large"},
        {"--out png --frames 10 --audio m.wav", 1, "File too large"},
        {"--out png --frames 600 --audio m.wav", 60, "m.wav: File too large"},
        {"--video v.y4m --frames 3 --audio /dev/full", 0, "/dev/full: No space left on device"},
        {"--video v.mp4 --frames 400", 300, "cannot write the video to v.mp4: File too large"},
        {"--video v.mkv --frames 300", 300, "cannot write the video to v.mkv: File too large"},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir / "png");
        for (const char* video : {"v.y4m", "v.mp4", "v.mkv"}) fs::remove(dir / video);
        fs::remove(dir / "m.wav");
        // An ignored SIGXFSZ makes a write past the limit fail with EFBIG instead of ending the process.
        std::string limit = c.size_limit_kb ? "trap '' XFSZ; ulimit -f " + std::to_string(c.size_limit_kb) + "; " : "";
        std::string command = "cd " + shell_quoted(dir.string()) + " && (" + limit + "exec " + CAPTURE_TOOL + " " +
                              c.arguments + fixed_start + ") > tool.out 2> tool.err";
        int raw = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(raw)) << c.arguments;
        EXPECT_EQ(WEXITSTATUS(raw), 1) << c.arguments;
        std::string err = read_text(dir / "tool.err");
        EXPECT_NE(err.find(c.message), std::string::npos) << c.arguments << ": " << err;
        for (const char* video : {"v.y4m", "v.mp4", "v.mkv"}) EXPECT_FALSE(fs::exists(dir / video)) << c.arguments;
        EXPECT_FALSE(fs::exists(dir / "m.wav")) << c.arguments;
        if (!fs::exists(dir / "png")) continue;
        for (const std::string& name : names_in(dir / "png"))
            EXPECT_TRUE(read_png((dir / "png" / name).string()).ok) << c.arguments << ": " << name;
    }
    EXPECT_TRUE(fs::exists("/dev/full")); // a device is never removed
}

// With a follow-on program in the working directory the backend says it would start
// it, on stderr: stdout is the stream, from its first byte to its last.
TEST_F(CaptureRunTest, StandardOutputCarriesOnlyTheStream)
{
    write_text(dir / "horaXXXX.exe", "#!/bin/sh\n");
    ToolRun run = run_tool(std::string("--video - --frames 3") + fixed_start, "> piped.y4m");
    ASSERT_EQ(run.status, 0) << run.err;
    std::string stream = read_text(dir / "piped.y4m");
    const std::string header = "YUV4MPEG2 W640 H480 F60:1 Ip A1:1 C444 XCOLORRANGE=LIMITED\n";
    EXPECT_EQ(stream.rfind(header, 0), 0u) << stream.substr(0, 80);
    EXPECT_EQ(stream.size(), header.size() + 3 * (6 + 3 * 640 * 480));
    EXPECT_NE(run.err.find("marivane-capture: would start the follow-on program ./horaXXXX.exe\n"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("marivane-capture: wrote 3 frames to standard output"), std::string::npos) << run.err;
    // Every line on stderr is the tool's, but the command to copy.
    std::istringstream lines(run.err);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("ffmpeg ", 0) == 0) continue;
        EXPECT_EQ(line.rfind("marivane-capture: ", 0), 0u) << line;
    }
}

// The printed command at the pipe's other end makes the video with the music, which
// it reads from the WAV as the capture writes it.
TEST_F(CaptureRunTest, ThePipeCommandTakesTheGrowingWav)
{
    if (std::system("command -v ffmpeg > /dev/null && command -v ffprobe > /dev/null") != 0)
        GTEST_SKIP() << "ffmpeg is not installed";
    CaptureOptions options;
    options.video_path = "-";
    options.audio_path = "m.wav";
    decide_output(options);
    std::string command = encoder_command(options);
    ASSERT_EQ(command.rfind("ffmpeg ", 0), 0u);
    std::string pipe = "cd " + shell_quoted(dir.string()) + " && " + CAPTURE_TOOL +
                       " --video - --audio m.wav --frames 300 --threads 2" + fixed_start +
                       " 2> tool.err | ffmpeg -loglevel quiet -y " + command.substr(7);
    ASSERT_EQ(std::system(pipe.c_str()), 0) << read_text(dir / "tool.err");
    ASSERT_EQ(read_text(dir / "tool.err").find("wrote 300 frames"), read_text(dir / "tool.err").find("wrote"));
    std::string probe = "cd " + shell_quoted(dir.string()) +
                        " && ffprobe -v error -show_entries stream=codec_type,nb_frames,duration,color_space"
                        " -of compact marivane.mp4 > probe.txt";
    ASSERT_EQ(std::system(probe.c_str()), 0);
    std::string facts = read_text(dir / "probe.txt");
    EXPECT_NE(facts.find("codec_type=video|color_space=bt709|duration=5.000000|nb_frames=300"), std::string::npos)
        << facts;
    size_t audio = facts.find("codec_type=audio");
    ASSERT_NE(audio, std::string::npos) << facts;
    double seconds = std::atof(facts.c_str() + facts.find("duration=", audio) + 9);
    EXPECT_NEAR(seconds, 5.0, 0.05) << facts; // all of it, not what was there when ffmpeg started

    // The music itself came through: the decoded sound matches the WAV's loudness.
    std::string decode = "cd " + shell_quoted(dir.string()) +
                         " && ffmpeg -loglevel error -y -i marivane.mp4 -vn -f s16le -ac 2 -ar 44100 decoded.raw";
    ASSERT_EQ(std::system(decode.c_str()), 0);
    std::vector<uint8_t> decoded = read_bytes(dir / "decoded.raw");
    WavFile wav = read_wav(dir / "m.wav");
    ASSERT_TRUE(wav.valid);
    auto rms = [](const int16_t* samples, size_t count) {
        double sum = 0;
        for (size_t i = 0; i < count; ++i) sum += double(samples[i]) * samples[i];
        return std::sqrt(sum / double(count));
    };
    const size_t from = 250 * 735 * 2, count = 40 * 735 * 2; // frames 250 to 290, in the music
    ASSERT_GE(decoded.size() / 2, from + count);
    double original = rms(&wav.samples[from], count);
    double through = rms(reinterpret_cast<const int16_t*>(decoded.data()) + from, count);
    EXPECT_GT(original, 300.0);
    EXPECT_NEAR(through, original, original * 0.2);
}
