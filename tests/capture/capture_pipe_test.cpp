// The capture tool at the end of a pipe or a named pipe whose reader is not there
// yet, goes away or stops reading: a stop signal always ends the run within a
// second as an interruption (128 + signal, the summary), a reader that went away is
// exit status 1 with one line, and the WAV is kept with a true header, in step with
// the frames written.
#include "capture_fixture.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <thread>

using namespace capture_test;

namespace {

using Clock = std::chrono::steady_clock;

// At 60 fps: the y4m header, one FRAME record, a frame's samples in the WAV.
constexpr size_t stream_header_bytes = 58;
constexpr size_t frame_bytes = 6 + 3 * 640 * 480;
constexpr uint32_t wav_bytes_per_frame = 735 * 4;

// `words` run in `dir` with standard input and output on the given descriptors (-1:
// /dev/null) and stderr into `err_name`, started as a shell in a terminal starts it:
// every signal at its default. `group`: 0 a process group of its own, else that one.
pid_t spawn(const fs::path& dir, const std::vector<std::string>& words, int in, int out, const char* err_name,
            pid_t group)
{
    pid_t child = fork();
    if (child == 0) {
        setpgid(0, group);
        for (int number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) signal(number, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        int null = open("/dev/null", O_RDWR);
        int err = chdir(dir.c_str()) == 0 ? open(err_name, O_WRONLY | O_CREAT | O_TRUNC, 0644) : -1;
        if (null < 0 || err < 0 || dup2(in < 0 ? null : in, 0) < 0 || dup2(out < 0 ? null : out, 1) < 0 ||
            dup2(err, 2) < 0)
            _exit(121);
        std::vector<char*> argv;
        for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(122);
    }
    if (child > 0) setpgid(child, group); // both sides, whichever runs first
    return child;
}

std::vector<std::string> tool_words(const std::string& video)
{
    return {CAPTURE_TOOL, "--video", video, "--audio", "m.wav", "--frames", "100000", "--start-time", "1000000000"};
}

int new_file(const fs::path& path)
{
    return open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

struct Pipe {
    int read = -1, write = -1;
    Pipe()
    {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) == 0) read = ends[0], write = ends[1];
    }
    ~Pipe()
    {
        close_read();
        close_write();
    }
    void close_read()
    {
        if (read >= 0) close(read);
        read = -1;
    }
    void close_write()
    {
        if (write >= 0) close(write);
        write = -1;
    }
};

template <typename Holds> bool wait_until(Holds holds)
{
    auto give_up = Clock::now() + std::chrono::seconds(60);
    while (!holds())
        if (Clock::now() > give_up) return false;
        else std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return true;
}

// A line of /proc/PID/status ("SigCgt:", "State:"), after its name.
std::string status_field(pid_t pid, const std::string& name)
{
    std::string status = read_text("/proc/" + std::to_string(pid) + "/status");
    size_t at = status.find("\n" + name);
    if (at == std::string::npos) return "";
    at += name.size() + 1;
    return status.substr(at, status.find('\n', at) - at);
}

// The tool's handler for the signal is in place, so the signal no longer kills it.
bool catches(pid_t pid, int number)
{
    return (std::strtoull(status_field(pid, "SigCgt:").c_str(), nullptr, 16) >> (number - 1) & 1) != 0;
}

struct Ended {
    int status = -1; // the exit status, -1 when killed by a signal or given up on
    double seconds = 0;
};

// Waits for the child's end, which a blocked run never reaches: after a minute it is
// killed, so that the test fails instead of hanging.
Ended wait_for_end(pid_t pid, Clock::time_point from = Clock::now())
{
    Ended ended;
    int raw = 0;
    auto give_up = Clock::now() + std::chrono::seconds(60);
    while (waitpid(pid, &raw, WNOHANG) == 0) {
        if (Clock::now() > give_up) {
            kill(pid, SIGKILL);
            waitpid(pid, &raw, 0);
            ended.seconds = std::chrono::duration<double>(Clock::now() - from).count();
            return ended;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ended.seconds = std::chrono::duration<double>(Clock::now() - from).count();
    if (WIFEXITED(raw)) ended.status = WEXITSTATUS(raw);
    return ended;
}

// Reads `bytes` from the descriptor (blocking or not), as a reader that takes that
// much and then stops.
void take(int fd, size_t bytes)
{
    std::vector<char> buffer(1 << 16);
    while (bytes > 0) {
        pollfd wait = {fd, POLLIN, 0};
        if (poll(&wait, 1, 60'000) <= 0) return;
        ssize_t got = read(fd, buffer.data(), std::min(bytes, buffer.size()));
        if (got <= 0) return;
        bytes -= static_cast<size_t>(got);
    }
}

size_t queued_in(int fd)
{
    int bytes = 0;
    return ioctl(fd, FIONREAD, &bytes) == 0 ? static_cast<size_t>(bytes) : 0;
}

// The frame count in "interrupted: wrote K frames", or -1.
long interrupted_frames(const std::string& summary)
{
    size_t at = summary.find("interrupted: wrote ");
    return at == std::string::npos ? -1 : std::atol(summary.c_str() + at + 19);
}

// The header states what the file holds: the samples of exactly `frames` frames.
void expect_wav_in_step(const fs::path& path, long frames, const std::string& what)
{
    WavFile wav = read_wav(path);
    EXPECT_TRUE(wav.valid) << what;
    EXPECT_EQ(wav.data_bytes, static_cast<uint64_t>(frames) * wav_bytes_per_frame) << what;
}

} // namespace

// Opening a named pipe waits for its reader; a stop signal ends that wait (it once
// restarted the blocked open(), so that only SIGKILL ended the run).
TEST_F(CaptureRunTest, AStopSignalEndsTheWaitForAReaderOfTheNamedPipe)
{
    ASSERT_EQ(mkfifo((dir / "v.fifo").c_str(), 0644), 0);
    for (int number : {SIGINT, SIGTERM, SIGHUP}) {
        int out = new_file(dir / "tool.out");
        pid_t tool = spawn(dir, tool_words("v.fifo"), -1, out, "tool.err", 0);
        close(out);
        ASSERT_GT(tool, 0);
        // Waiting: the handler is in, and the tool sleeps (in its look for the reader).
        ASSERT_TRUE(wait_until([&] {
            return catches(tool, number) && status_field(tool, "State:").find('S') != std::string::npos;
        }));
        auto sent = Clock::now();
        kill(tool, number);
        Ended ended = wait_for_end(tool, sent);
        std::printf("no reader, signal %d: ended in %.3f s\n", number, ended.seconds);
        EXPECT_EQ(ended.status, 128 + number);
        EXPECT_LT(ended.seconds, 1.0) << "signal " << number;
        EXPECT_EQ(interrupted_frames(read_text(dir / "tool.err")), 0) << read_text(dir / "tool.err");
        EXPECT_EQ(read_text(dir / "tool.out"), "");
        EXPECT_FALSE(fs::exists(dir / "m.wav")) << "signal " << number; // not yet made
        EXPECT_EQ(fs::status(dir / "v.fifo").type(), fs::file_type::fifo);
    }
}

// `| head -c 5000000`: the reader takes the header and five whole frames, then goes.
// Not killed by SIGPIPE: one line, status 1, the WAV finished with the samples of
// the frames written. A reader gone before the first byte leaves an empty WAV.
TEST_F(CaptureRunTest, AReaderThatGoesAwayEndsTheRunWithTheWavInStep)
{
    struct Case {
        const char* video;
        std::vector<std::string> reader; // reads standard input, or the named pipe itself
        long frames;                     // whole in the pipe before the reader went
    };
    const Case cases[] = {
        {"-", {"head", "-c", "5000000"}, 5},
        {"v.fifo", {"sh", "-c", "exec head -c 5000000 < v.fifo > /dev/null"}, 5},
        {"-", {"true"}, 0},
    };
    ASSERT_EQ(mkfifo((dir / "v.fifo").c_str(), 0644), 0);
    for (const Case& c : cases) {
        fs::remove(dir / "m.wav");
        const std::string what = std::string(c.video) + " | " + c.reader.back();
        bool piped = std::string(c.video) == "-";
        Pipe pipe;
        int out = piped ? pipe.write : new_file(dir / "tool.out");
        pid_t reader = spawn(dir, c.reader, piped ? pipe.read : -1, -1, "reader.err", 0);
        pid_t tool = spawn(dir, tool_words(c.video), -1, out, "tool.err", 0);
        if (!piped) close(out);
        pipe.close_read();
        pipe.close_write();
        ASSERT_GT(reader, 0);
        ASSERT_GT(tool, 0);
        Ended ended = wait_for_end(tool);
        wait_for_end(reader);
        EXPECT_EQ(ended.status, 1) << what;
        EXPECT_EQ(read_text(dir / "tool.err"), "marivane-capture: the reader of the video went away\n") << what;
        if (!piped) {
            EXPECT_EQ(read_text(dir / "tool.out"), "") << what;
        }
        expect_wav_in_step(dir / "m.wav", c.frames, what);
    }
}

// Ctrl+C on `marivane-capture --video - --audio a.wav | ffmpeg ...` reaches both, and
// the dying reader's EPIPE may reach the tool before its own SIGINT: either way the
// run is interrupted, with the summary and the WAV in step. Both ways are made certain
// rather than left to chance: the signal to the whole group at once, as the terminal
// sends it; and a tool held still (SIGSTOP) while its reader goes and the signal
// comes, so that it meets both together when it goes on.
TEST_F(CaptureRunTest, CtrlCOnThePipelineIsAnInterruptionWhicheverEndIsSeenFirst)
{
    for (bool whole_group : {true, false})
        for (int attempt = 1; attempt <= 3; ++attempt) {
            fs::remove(dir / "m.wav");
            const std::string what = std::string(whole_group ? "to the group" : "reader gone first") + ", attempt " +
                                     std::to_string(attempt);
            Pipe pipe;
            pid_t tool = spawn(dir, tool_words("-"), -1, pipe.write, "tool.err", 0);
            pid_t reader = whole_group ? spawn(dir, {"cat"}, pipe.read, -1, "reader.err", tool) : -1;
            pipe.close_write();
            ASSERT_GT(tool, 0);
            long taken = 3;
            if (whole_group) {
                pipe.close_read();
                // Well under way: the samples of 100 frames are in the WAV.
                ASSERT_TRUE(wait_until([&] {
                    return fs::exists(dir / "m.wav") && fs::file_size(dir / "m.wav") > 100 * wav_bytes_per_frame;
                }));
                ASSERT_TRUE(catches(tool, SIGINT));
                kill(-tool, SIGINT);
                wait_for_end(reader);
            } else {
                // This test is the reader: three whole frames, then the pipe fills up.
                take(pipe.read, stream_header_bytes + taken * frame_bytes);
                ASSERT_TRUE(wait_until([&] { return queued_in(pipe.read) > 0 && catches(tool, SIGINT); }));
                kill(tool, SIGSTOP);
                int raw = 0;
                ASSERT_EQ(waitpid(tool, &raw, WUNTRACED), tool);
                ASSERT_TRUE(WIFSTOPPED(raw));
                pipe.close_read();
                kill(tool, SIGINT);
                kill(tool, SIGCONT);
            }
            Ended ended = wait_for_end(tool);
            std::string err = read_text(dir / "tool.err");
            EXPECT_EQ(ended.status, 128 + SIGINT) << what << ": " << err;
            long written = interrupted_frames(err);
            EXPECT_EQ(err.find("marivane-capture: interrupted: wrote "), 0u) << what << ": " << err;
            EXPECT_NE(err.find("\nffmpeg "), std::string::npos) << what << ": " << err;
            EXPECT_EQ(err.find("went away"), std::string::npos) << what << ": " << err;
            if (whole_group) {
                EXPECT_GT(written, 50) << what;
            } else {
                EXPECT_EQ(written, taken) << what;
            }
            expect_wav_in_step(dir / "m.wav", written, what);
        }
}

// A reader that keeps the pipe open and takes nothing more: a stop signal ends the
// run within a second all the same (it once waited on the writer for ever), the
// frames the reader took counted, the WAV cut to them.
TEST_F(CaptureRunTest, AStopSignalEndsTheRunOfAStalledReader)
{
    struct Case {
        int signal;
        const char* video;
        long taken; // whole frames the reader takes before it stops reading
    };
    const Case cases[] = {
        {SIGTERM, "-", 0},
        {SIGHUP, "v.fifo", 3},
        {SIGINT, "-", 2},
    };
    ASSERT_EQ(mkfifo((dir / "v.fifo").c_str(), 0644), 0);
    for (const Case& c : cases) {
        fs::remove(dir / "m.wav");
        const std::string what = std::string(c.video) + ", signal " + std::to_string(c.signal);
        bool piped = std::string(c.video) == "-";
        Pipe pipe;
        // The named pipe's reader is this test; opened without waiting for the writer.
        int reading = piped ? pipe.read : open((dir / "v.fifo").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reading, 0);
        int out = piped ? pipe.write : new_file(dir / "tool.out");
        pid_t tool = spawn(dir, tool_words(c.video), -1, out, "tool.err", 0);
        if (!piped) close(out);
        pipe.close_write();
        ASSERT_GT(tool, 0);
        if (c.taken > 0) take(reading, stream_header_bytes + static_cast<size_t>(c.taken) * frame_bytes);
        // Stalled: the pipe holds what the reader leaves, and the WAV grows no more
        // (the frame queue is full). A signal before that must end the run the same way.
        uintmax_t wav_size = 0;
        ASSERT_TRUE(wait_until([&] {
            uintmax_t before = wav_size;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            wav_size = fs::exists(dir / "m.wav") ? fs::file_size(dir / "m.wav") : 0;
            return queued_in(reading) > 0 && wav_size > 44 && wav_size == before && catches(tool, c.signal);
        }));
        auto sent = Clock::now();
        kill(tool, c.signal);
        Ended ended = wait_for_end(tool, sent);
        if (!piped) close(reading);
        std::printf("stalled reader (%s): ended in %.3f s\n", what.c_str(), ended.seconds);
        EXPECT_EQ(ended.status, 128 + c.signal) << what;
        EXPECT_LT(ended.seconds, 1.0) << what;
        std::string summary = read_text(dir / "tool.err");
        EXPECT_EQ(interrupted_frames(summary), c.taken) << what << ": " << summary;
        expect_wav_in_step(dir / "m.wav", c.taken, what);
    }
}
