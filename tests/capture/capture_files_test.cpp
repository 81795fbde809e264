// What an ending leaves at the names asked for: every signal that ends a run, SIGKILL,
// a write that fails, two names of one file and a run without a frame. A file is
// there whole (playable, its WAV in step) or not at all, an earlier one stays as it
// was unless a whole new one replaces it, and the music's temporary file is gone.
#include "capture_fixture.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <set>
#include <sys/resource.h>
#include <thread>

using namespace capture_test;

namespace {

using Clock = std::chrono::steady_clock;

const char* const earlier = "an earlier run's file\n";

enum class End {
    itself,          // the run ends as it will
    signal,          // `signal` once the file `watched` is being written and holds `watch_bytes`
    cpu_limit,       // RLIMIT_CPU of one second: SIGXCPU from the kernel
    file_size_limit, // RLIMIT_FSIZE: a write fails with EFBIG
};

enum class Left {
    nothing, // not at the name
    earlier, // the planted file, byte for byte
    video,   // a video ffprobe reads, with the frames the summary counts
    wav,     // a WAV whose header is true, with the samples of those frames
    flac,    // a FLAC that ffmpeg decodes to the samples of those frames
};

struct Expect {
    const char* name;
    Left left;
};

struct FilesCase {
    const char* label;
    std::vector<const char*> planted; // files holding `earlier` before the run
    std::vector<std::string> arguments;
    End end;
    int signal;
    const char* watched;
    uintmax_t watch_bytes;
    int status; // the exit status (128 + SIGKILL: killed); 0: 128 + `signal`
    const char* said; // on stderr
    std::vector<Expect> after;
};

void PrintTo(const FilesCase& c, std::ostream* out) { *out << c.label; }

// The tool in `dir` as the user starts it, TMPDIR its own folder, under the limit the case sets.
pid_t start_tool(const fs::path& dir, const FilesCase& c)
{
    pid_t child = fork();
    if (child != 0) return child;
    if (chdir(dir.c_str()) != 0 || setenv("TMPDIR", (dir / "tmp").c_str(), 1) != 0) _exit(120);
    if (c.end == End::cpu_limit) {
        rlimit cpu{1, 60};
        if (setrlimit(RLIMIT_CPU, &cpu) != 0) _exit(120);
    }
    if (c.end == End::file_size_limit) {
        rlimit size{300'000, 300'000};
        if (setrlimit(RLIMIT_FSIZE, &size) != 0) _exit(120);
    }
    int out = open("tool.out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open("tool.err", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(121);
    std::vector<char*> argv = {const_cast<char*>("marivane-capture")};
    for (const std::string& word : c.arguments) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execv(CAPTURE_TOOL, argv.data());
    _exit(122);
}

// Until `name` is being written (under its hidden name) and holds `bytes`, for a minute at most.
bool wait_for_growth(const fs::path& dir, const std::string& name, uintmax_t bytes)
{
    auto give_up = Clock::now() + std::chrono::seconds(60);
    for (; Clock::now() < give_up; std::this_thread::sleep_for(std::chrono::milliseconds(2))) {
        fs::path file = being_written(dir, name);
        std::error_code missing;
        uintmax_t size = fs::file_size(file, missing);
        if (!missing && size >= bytes && (bytes > 0 || file.filename() != name)) return true;
    }
    return false;
}

// The exit status, or 128 + the signal that killed the process.
int wait_status(pid_t child)
{
    int raw = 0;
    if (waitpid(child, &raw, 0) != child) return -1;
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

// The count in "wrote K frames", or -1.
long frames_written(const std::string& summary)
{
    size_t at = summary.find("wrote ");
    return at == std::string::npos ? -1 : std::atol(summary.c_str() + at + 6);
}

long probed_frames(const fs::path& file)
{
    std::string command = "ffprobe -v error -count_frames -select_streams v -show_entries stream=nb_read_frames "
                          "-of csv=p=0 " + shell_quoted(file.string()) + " 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char line[128] = {};
    bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    int status = pclose(pipe);
    return read && status == 0 ? std::atol(line) : -1;
}

bool have_ffprobe()
{
    return std::system("command -v ffprobe > /dev/null && command -v ffmpeg > /dev/null") == 0;
}

// The sample frames ffmpeg decodes from a FLAC file, or -1.
long decoded_samples(const fs::path& file)
{
    std::string command = "ffmpeg -v error -i " + shell_quoted(file.string()) + " -f s16le -ac 2 - | wc -c";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char line[128] = {};
    bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    pclose(pipe);
    return read ? std::atol(line) / 4 : -1;
}

std::vector<std::string> entries_of(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    return names;
}

const std::string frames_100k = "100000";

// A fault has its way once the temporary files are gone: the default's status, or
// AddressSanitizer's report and its exit status.
#if defined(__SANITIZE_ADDRESS__)
constexpr int fault_status = 1;
#else
constexpr int fault_status = 128 + SIGSEGV;
#endif

const FilesCase files_cases[] = {
    // Every signal whose default ends the process stops the run as SIGTERM does.
    {"SIGQUIT", {}, {"--video", "v.mp4", "--audio", "m.wav", "--frames", frames_100k}, End::signal, SIGQUIT, "v.mp4",
     1'000'000, 0, "", {{"v.mp4", Left::video}, {"m.wav", Left::wav}}},
    {"SIGUSR1", {}, {"--video", "v.mkv", "--frames", frames_100k}, End::signal, SIGUSR1, "v.mkv", 1'000'000, 0, "", {{"v.mkv", Left::video}}},
    {"SIGRTMIN+1", {}, {"--video", "v.webm", "--audio", "m.wav", "--frames", frames_100k}, End::signal, SIGRTMIN + 1, "m.wav",
     2'000'000, 0, "", {{"v.webm", Left::video}, {"m.wav", Left::wav}}},
    {"SIGXCPU at the CPU time limit", {}, {"--video", "v.mp4", "--frames", frames_100k}, End::cpu_limit, 0, nullptr,
     0, 128 + SIGXCPU, "", {{"v.mp4", Left::video}}},
    // -y replaces the earlier file with a whole new one, an interrupted run's too.
    {"SIGINT with -y", {"v.mp4", "m.wav"},
     {"-y", "--video", "v.mp4", "--audio", "m.wav", "--frames", frames_100k}, End::signal, SIGINT, "v.mp4",
     1'000'000, 0, "", {{"v.mp4", Left::video}, {"m.wav", Left::wav}}},
    // Interrupted before --from's frame: nothing written, so the earlier WAV stays.
    {"SIGINT before the first frame", {"m.wav"},
     {"-y", "--video", "v.mp4", "--audio", "m.wav", "--from", "30:00", "--frames", "200000"}, End::signal, SIGINT,
     "m.wav", 0, 0, "nothing written", {{"v.mp4", Left::nothing}, {"m.wav", Left::earlier}}},
    // Nothing half written at the name, whatever ends the process.
    {"SIGKILL", {}, {"--video", "v.mp4", "--audio", "m.wav", "--frames", frames_100k}, End::signal, SIGKILL, "v.mp4",
     1'000'000, 0, "", {{"v.mp4", Left::nothing}, {"m.wav", Left::nothing}}},
    {"SIGKILL with -y", {"v.y4m", "m.wav"}, {"-y", "--video", "v.y4m", "--audio", "m.wav", "--frames", frames_100k},
     End::signal, SIGKILL, "v.y4m", 20'000'000, 0, "", {{"v.y4m", Left::earlier}, {"m.wav", Left::earlier}}},
    {"SIGSEGV", {"m.wav"}, {"-y", "--video", "v.mp4", "--audio", "m.wav", "--frames", frames_100k}, End::signal, SIGSEGV,
     "v.mp4", 1'000'000, fault_status, "", {{"v.mp4", Left::nothing}, {"m.wav", Left::earlier}}},
    // A failed run leaves the earlier files as they were.
    {"file size limit with -y", {"v.mp4", "m.wav"},
     {"-y", "--video", "v.mp4", "--audio", "m.wav", "--frames", "3000"}, End::file_size_limit, 0, nullptr, 0, 1,
     "File too large", {{"v.mp4", Left::earlier}, {"m.wav", Left::earlier}}},
    // Two names of one file, however spelt, are refused before anything is touched.
    {"one file, two spellings", {"same2.mkv"}, {"--video", "same2.mkv", "--audio", "./same2.mkv", "-y", "--frames", "10"}, End::itself, 0,
     nullptr, 0, 2, "--audio and --video name the same file", {{"same2.mkv", Left::earlier}}},
    {"one new file, two spellings", {}, {"--video", "no/../new.mkv", "--audio", "new.mkv", "--frames", "10"},
     End::itself, 0, nullptr, 0, 2, "--audio and --video name the same file", {{"new.mkv", Left::nothing}}},
    // A run that writes no frame says so, and leaves nothing.
    {"no frame, mp4", {}, {"--video", "p1.mp4", "--press", "1", "--audio", "p1.wav"}, End::itself, 0, nullptr, 0, 1,
     "no frame written", {{"p1.mp4", Left::nothing}, {"p1.wav", Left::nothing}}},
    {"no frame, --press-at 0", {}, {"--video", "p2.mkv", "--press-at", "0"}, End::itself, 0, nullptr, 0, 1,
     "no frame written", {{"p2.mkv", Left::nothing}}},
    {"no frame, y4m", {}, {"--video", "p3.y4m", "--press-at", "0f", "--audio", "p3.wav"}, End::itself, 0, nullptr, 0,
     1, "no frame written", {{"p3.y4m", Left::nothing}, {"p3.wav", Left::nothing}}},
    // The music alone is staged as the WAV beside frames is, in either format.
    {"SIGINT, the music alone", {"m.wav"}, {"-y", "--audio", "m.wav", "--frames", "300000"}, End::signal, SIGINT,
     "m.wav", 2'000'000, 0, "", {{"m.wav", Left::wav}}},
    {"SIGTERM, the music alone as FLAC", {}, {"--audio", "m.flac", "--frames", "300000"}, End::signal, SIGTERM,
     "m.flac", 1'000'000, 0, "", {{"m.flac", Left::flac}}},
    {"SIGKILL, the music alone as FLAC with -y", {"m.flac"}, {"-y", "--audio", "m.flac", "--frames", "300000"},
     End::signal, SIGKILL, "m.flac", 1'000'000, 0, "", {{"m.flac", Left::earlier}}},
    {"file size limit, the music alone as FLAC", {"m.flac"}, {"-y", "--audio", "m.flac", "--frames", "3000"},
     End::file_size_limit, 0, nullptr, 0, 1, "File too large", {{"m.flac", Left::earlier}}},
    {"no frame, the music alone", {}, {"--audio", "p5.flac", "--press", "1"}, End::itself, 0, nullptr, 0, 1,
     "no frame written", {{"p5.flac", Left::nothing}}},
    {"no frame, PNG", {"p4.wav"}, {"--out", "a/png", "--press", "1", "--audio", "p4.wav", "-y"}, End::itself, 0,
     nullptr, 0, 1, "no frame written", {{"a", Left::nothing}, {"p4.wav", Left::earlier}}},
};

class CaptureFilesTest : public CaptureRunTest, public ::testing::WithParamInterface<FilesCase> {};

TEST_P(CaptureFilesTest, LeavesWholeFilesOrNone)
{
    const FilesCase& c = GetParam();
    bool probed = std::any_of(c.after.begin(), c.after.end(),
                              [](const Expect& e) { return e.left == Left::video || e.left == Left::flac; });
    if (probed && !have_ffprobe()) GTEST_SKIP() << "ffprobe is not installed";
    int signal = c.signal;
    int status_wanted = c.status != 0 ? c.status : 128 + signal;
    fs::create_directories(dir / "tmp");
    for (const char* name : c.planted) std::ofstream(dir / name, std::ios::binary) << earlier;

    pid_t tool = start_tool(dir, c);
    ASSERT_GT(tool, 0);
    if (c.end == End::signal) {
        EXPECT_TRUE(wait_for_growth(dir, c.watched, c.watch_bytes)) << c.label;
        // Until the new file is whole the earlier one stays.
        for (const char* name : c.planted) EXPECT_EQ(read_text(dir / name), earlier) << c.label << ": " << name;
        kill(tool, signal);
    }
    int status = wait_status(tool);
    std::string out = read_text(dir / "tool.out"), err = read_text(dir / "tool.err");
    ASSERT_EQ(status, status_wanted) << c.label << "\n" << out << err;
    EXPECT_NE(err.find(c.said), std::string::npos) << c.label << ": " << err;
    if (status == 1 || status == 2) {
        EXPECT_EQ(out, "") << c.label;
    }
    if (status == 1 && c.end == End::itself) {
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.label << ": " << err;
    }

    long frames = frames_written(err);
    std::set<std::string> known = {"tool.out", "tool.err", "tmp"};
    for (const Expect& e : c.after) {
        fs::path file = dir / e.name;
        known.insert(e.name);
        switch (e.left) {
        case Left::nothing: EXPECT_FALSE(fs::exists(fs::symlink_status(file))) << c.label << ": " << e.name; break;
        case Left::earlier: EXPECT_EQ(read_text(file), earlier) << c.label << ": " << e.name; break;
        case Left::video:
            ASSERT_GT(frames, 0) << c.label << ": " << out;
            EXPECT_EQ(probed_frames(file), frames) << c.label << ": " << e.name;
            break;
        case Left::flac:
            ASSERT_GT(frames, 0) << c.label << ": " << out;
            EXPECT_EQ(decoded_samples(file), frames * 735) << c.label << ": " << e.name;
            break;
        case Left::wav: {
            WavFile wav = read_wav(file);
            EXPECT_TRUE(wav.valid) << c.label << ": " << e.name;
            EXPECT_EQ(wav.data_bytes, uint64_t(frames) * 735 * 4) << c.label << ": " << e.name;
            break;
        }
        }
    }
    // Only SIGKILL may leave the music's file, and a file under its hidden name.
    if (signal != SIGKILL) {
        EXPECT_EQ(entries_of(dir / "tmp"), std::vector<std::string>{}) << c.label << ": the music's file is left";
    }
    for (const std::string& name : entries_of(dir))
        if (signal != SIGKILL || name[0] != '.') {
            EXPECT_EQ(known.count(name), 1u) << c.label << ": " << name << " is left";
        }
}

INSTANTIATE_TEST_SUITE_P(Endings, CaptureFilesTest, ::testing::ValuesIn(files_cases),
                         [](const ::testing::TestParamInfo<FilesCase>& info) {
                             std::string name;
                             for (const char* at = info.param.label; *at; ++at)
                                 name += std::isalnum(static_cast<unsigned char>(*at)) ? *at : '_';
                             return name;
                         });

// Two runs at one name: the first held in its run (until its stop signal) while
// the second writes the file whole. With -y the last to finish wins, whole, and says
// it replaced the other's file; without, the file that came first stays.
TEST_F(CaptureRunTest, TwoRunsAtOneNameLeaveOneWholeFile)
{
    if (!have_ffprobe()) GTEST_SKIP() << "ffprobe is not installed";
    fs::create_directories(dir / "tmp");
    struct Race {
        bool overwrite;
        int first_status;
        const char* first_says;
        bool first_wins;
    };
    const Race races[] = {
        {true, 128 + SIGTERM, "same.mp4 was written by another run while this one ran", true},
        {false, 1, "same.mp4 appeared while this run wrote it", false},
    };
    for (const Race& race : races) {
        fs::remove(dir / "same.mp4");
        std::vector<std::string> words = {"--video", "same.mp4", "--frames", frames_100k};
        if (race.overwrite) words.push_back("-y");
        FilesCase first{"first", {}, words, End::signal, SIGTERM, "same.mp4", 500'000, 0, "", {}};
        pid_t held = start_tool(dir, first);
        ASSERT_GT(held, 0);
        ASSERT_TRUE(wait_for_growth(dir, "same.mp4", 500'000));
        // The held run goes on writing into these under their new names.
        fs::rename(dir / "tool.err", dir / "first.err");
        fs::rename(dir / "tool.out", dir / "first.out");
        ToolRun second = run_tool(std::string("--video same.mp4 --frames 30") + (race.overwrite ? " -y" : ""));
        EXPECT_EQ(second.status, 0) << second.err;
        EXPECT_EQ(second.err.find("marivane-capture: wrote 30 frames to same.mp4"), 0u) << second.err;
        kill(held, SIGTERM);
        EXPECT_EQ(wait_status(held), race.first_status);
        std::string first_err = read_text(dir / "first.err");
        EXPECT_NE(first_err.find(race.first_says), std::string::npos) << first_err;
        long first_frames = frames_written(read_text(dir / "first.err"));
        EXPECT_EQ(probed_frames(dir / "same.mp4"), race.first_wins ? first_frames : 30) << first_err;
        for (const std::string& name : entries_of(dir)) EXPECT_NE(name[0], '.') << name << " is left";
    }
}

} // namespace
