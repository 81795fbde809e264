// Golden frames: the digests of chosen frames of a few whole runs, stored in
// tests/golden/frames.txt, must come out exactly the same. They pin what the user sees,
// the layering of the elements included, which the behaviour tests and the soak (a run
// compared with its own twin) cannot notice when it changes.
//
//   golden_frames FILE               compare; lists every frame that differs
//   golden_frames --regenerate FILE  write the digests anew, listing what changed
//
// Regenerate only when a change is meant to alter the picture (a new effect, a changed
// sprite or text) and you have looked at the frames it changes; never to make a failing
// run pass after a change that should not have touched the picture.
#include "app/intro.h"
#include "platform/headless/headless.h"
#include "platform/i_surface.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// One whole run: a start time and the frames before which the left button goes down.
struct Capture {
    int64_t start_time = 0;
    std::vector<uint32_t> presses;
    std::vector<uint32_t> frames;          // the chosen frames, 1-based
    std::map<uint32_t, std::string> digests;
    std::string run_digest;                // every frame of the run, in order
    uint32_t run_frames = 0;
};

// FNV-1a, 64 bits: the indices row by row, then the palette's red, green and blue.
struct Digest {
    uint64_t value = 0xcbf29ce484222325ull;
    void add(uint8_t byte) { value = (value ^ byte) * 0x100000001b3ull; }
    std::string hex() const
    {
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
        return text;
    }
};

Digest frame_digest(const Surface& shown, const Palette& palette)
{
    Digest digest;
    for (int32_t y = 0; y < shown.height; ++y)
        for (int32_t x = 0; x < shown.width; ++x) digest.add(shown.pixels[static_cast<size_t>(y) * shown.pitch + x]);
    for (const PaletteEntry& entry : palette.entries) {
        digest.add(entry.red);
        digest.add(entry.green);
        digest.add(entry.blue);
    }
    return digest;
}

struct Recording {
    const Capture* capture = nullptr;
    std::string lines; // "frame N DIGEST" for each chosen frame
    Digest run;
    uint32_t frames = 0;
};

void record(uint32_t index, const Surface& shown, const Palette& palette, void* user)
{
    auto& recording = *static_cast<Recording*>(user);
    std::string hex = frame_digest(shown, palette).hex();
    for (char c : hex) recording.run.add(static_cast<uint8_t>(c));
    recording.frames = index;
    for (uint32_t chosen : recording.capture->frames)
        if (chosen == index) recording.lines += "frame " + std::to_string(index) + " " + hex + "\n";
}

// Runs the intro in a child process of its own, so every run starts from the
// program's start values, and reads back what it recorded.
std::string run_capture(const Capture& capture)
{
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return {};
    pid_t child = fork();
    if (child == 0) {
        close(pipe_ends[0]);
        Recording recording{&capture, {}, {}, 0};
        headless_reset();
        headless.quiet = true;
        headless.start_time = capture.start_time;
        headless.present_hook = record;
        headless.present_user = &recording;
        for (uint32_t press : capture.presses) headless_post_after(press - 1, {msg_lbutton_down, 0});
        run_intro();
        std::string text = recording.lines + "all " + std::to_string(recording.frames) + " " + recording.run.hex() + "\n";
        ssize_t written = write(pipe_ends[1], text.data(), text.size());
        _exit(written == static_cast<ssize_t>(text.size()) ? 0 : 1);
    }
    close(pipe_ends[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(got));
    close(pipe_ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : std::string{};
}

std::vector<uint32_t> numbers(std::istringstream& words)
{
    std::vector<uint32_t> values;
    for (uint32_t value; words >> value;) values.push_back(value);
    return values;
}

// The file: comment lines, then per run a "capture" line, a "press" line, a "frames"
// line and the digests "frame N HEX" and "all COUNT HEX".
bool read_golden(const char* path, std::vector<Capture>& captures, std::string& comments)
{
    std::ifstream in(path);
    if (!in) return false;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word.empty() || word[0] == '#') comments += line + "\n";
        else if (word == "capture") words >> captures.emplace_back().start_time;
        else if (captures.empty()) return false;
        else if (word == "press") captures.back().presses = numbers(words);
        else if (word == "frames") captures.back().frames = numbers(words);
        else if (word == "frame") {
            uint32_t index = 0;
            words >> index >> captures.back().digests[index];
        } else if (word == "all") words >> captures.back().run_frames >> captures.back().run_digest;
        else return false;
    }
    return !captures.empty();
}

void parse_result(const std::string& text, Capture& result)
{
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "frame") {
            uint32_t index = 0;
            words >> index >> result.digests[index];
        } else if (word == "all") words >> result.run_frames >> result.run_digest;
    }
}

std::string join(const std::vector<uint32_t>& values)
{
    std::string text;
    for (uint32_t value : values) {
        if (!text.empty()) text += ' ';
        text += std::to_string(value);
    }
    return text;
}

// Prints each difference between the stored run and the new one; the count of them.
int report_differences(const Capture& stored, const Capture& fresh)
{
    int differences = 0;
    for (uint32_t frame : stored.frames) {
        auto before = stored.digests.find(frame), after = fresh.digests.find(frame);
        std::string old_digest = before == stored.digests.end() ? "none" : before->second;
        std::string new_digest = after == fresh.digests.end() ? "none" : after->second;
        if (old_digest == new_digest) continue;
        std::printf("  start %lld frame %u: %s -> %s\n", static_cast<long long>(stored.start_time), frame,
                    old_digest.c_str(), new_digest.c_str());
        ++differences;
    }
    if (stored.run_frames != fresh.run_frames || stored.run_digest != fresh.run_digest) {
        std::printf("  start %lld whole run: %u frames %s -> %u frames %s\n", static_cast<long long>(stored.start_time),
                    stored.run_frames, stored.run_digest.c_str(), fresh.run_frames, fresh.run_digest.c_str());
        ++differences;
    }
    return differences;
}

bool write_golden(const char* path, const std::vector<Capture>& captures, const std::string& comments)
{
    std::ofstream out(path, std::ios::trunc);
    out << comments;
    for (const Capture& capture : captures) {
        out << "capture " << capture.start_time << "\npress " << join(capture.presses) << "\nframes "
            << join(capture.frames) << "\n";
        for (uint32_t frame : capture.frames) out << "frame " << frame << " " << capture.digests.at(frame) << "\n";
        out << "all " << capture.run_frames << " " << capture.run_digest << "\n";
    }
    return static_cast<bool>(out.flush());
}

} // namespace

int main(int argc, char** argv)
{
    bool regenerate = argc == 3 && std::strcmp(argv[1], "--regenerate") == 0;
    if (argc != 2 && !regenerate) {
        std::fprintf(stderr, "usage: golden_frames [--regenerate] FILE\n");
        return 2;
    }
    const char* path = argv[argc - 1];
    std::vector<Capture> captures;
    std::string comments;
    if (!read_golden(path, captures, comments)) {
        std::fprintf(stderr, "golden_frames: cannot read %s\n", path);
        return 2;
    }
    int differences = 0, failed_runs = 0;
    for (Capture& capture : captures) {
        Capture fresh = capture;
        fresh.digests.clear();
        std::string text = run_capture(capture);
        if (text.empty()) {
            std::printf("  start %lld: the run failed\n", static_cast<long long>(capture.start_time));
            ++failed_runs;
            continue;
        }
        parse_result(text, fresh);
        differences += report_differences(capture, fresh);
        if (regenerate) capture = fresh;
    }
    if (failed_runs) return 1;
    if (regenerate) {
        std::printf("%d digests changed; %s written\n", differences, path);
        return write_golden(path, captures, comments) ? 0 : 1;
    }
    std::printf("%d of the stored digests differ\n", differences);
    return differences == 0 ? 0 : 1;
}
