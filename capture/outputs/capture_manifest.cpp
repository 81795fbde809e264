#include "capture/outputs/capture_manifest.h"
#include "capture/arguments/capture_rate.h"
#include "capture/arguments/capture_repeat.h"
#include "capture/arguments/capture_size.h"
#include "capture/capture_program.h"
#include "capture/outputs/png_frames.h"
#include "capture/outputs/sha256.h"
#include "capture/outputs/staged_outputs.h"
#include "platform/headless/headless.h"

#include <cerrno>
#include <cinttypes>
#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <numeric>
#include <string>
#include <vector>

namespace {

struct Manifest {
    std::FILE* file = nullptr;
    StagedFile staged;
    std::string path;
    FrameLayout layout;
    FrameRate rate;
    uint32_t skip = 0;
    bool mixing = false;
    bool write_failed = false;
    // Indexed by frame number modulo the frames in flight: a frame's place is free
    // again once it is written.
    std::vector<Sha256Digest> pictures, samples;
    Sha256 mixed;               // the samples of the frame being mixed
    SampleListener next = nullptr;
    std::mutex lock;            // the samples, between the drawing thread and the writer
    std::condition_variable samples_ready;
    uint32_t samples_done = 0;  // the frames whose samples are all hashed
    bool samples_ended = false;
};

Manifest manifest;

// The options that make the same frames again.
std::string header(const CaptureOptions& options, int64_t start_time)
{
    return std::string(capture_program) + " manifest 1 " + repeat_options(options, start_time) +
           frame_options(options, false) + "\n";
}

// The start of the run's frame `present` (counted from 1) in seconds, as an exact
// fraction, into `text`.
void start_text(uint64_t present, char (&text)[48])
{
    uint64_t numerator = (present - 1) * manifest.rate.seconds, denominator = manifest.rate.frames;
    uint64_t common = std::gcd(numerator, denominator);
    if (common > 1) numerator /= common, denominator /= common;
    if (denominator == 1) std::snprintf(text, sizeof text, "%" PRIu64, numerator);
    else std::snprintf(text, sizeof text, "%" PRIu64 "/%" PRIu64, numerator, denominator);
}

size_t place_of(uint32_t index)
{
    return index % manifest.pictures.size();
}

} // namespace

bool manifest_open(const CaptureOptions& options, int64_t start_time, uint32_t in_flight, bool mixing)
{
    manifest.path = options.manifest_path;
    manifest.file = nullptr;
    manifest.staged = {};
    manifest.write_failed = false;
    manifest.samples_done = 0;
    manifest.samples_ended = false;
    if (options.manifest_path.empty()) return true;
    manifest.layout = capture_layout(options);
    manifest.rate = options.fps;
    manifest.skip = options.skip;
    manifest.mixing = mixing;
    manifest.pictures.assign(in_flight < 1 ? 1 : in_flight, {});
    manifest.samples.assign(manifest.pictures.size(), {});
    sha256_start(manifest.mixed);
    manifest.file = open_staged(options.manifest_path, options.overwrite, false, "manifest", manifest.staged);
    if (!manifest.file) return false;
    const std::string first = header(options, start_time);
    manifest.write_failed = std::fputs(first.c_str(), manifest.file) < 0;
    return true;
}

bool manifest_wanted()
{
    return manifest.file != nullptr;
}

void manifest_hash_picture(const CapturedFrame& frame)
{
    if (!manifest.file) return;
    // The picture as the output shows it: the rows of the layout in RGB, each built
    // once however often it repeats.
    thread_local std::vector<uint8_t> row;
    const FrameLayout& layout = manifest.layout;
    row.resize(static_cast<size_t>(layout.width) * 3);
    Sha256 hash;
    sha256_start(hash);
    int32_t built = -2;
    for (int32_t y = 0; y < layout.height; ++y) {
        int32_t source = sized_source_row(layout, frame.height, y);
        if (source != built) sized_rgb_row(frame, layout, source, row.data());
        built = source;
        sha256_add(hash, row.data(), row.size());
    }
    manifest.pictures[place_of(frame.index)] = sha256_finish(hash);
}

void manifest_forward_samples(SampleListener next)
{
    manifest.next = next;
}

void manifest_take_samples(const int16_t* stereo, uint32_t frames)
{
    // As the WAV holds them: little-endian 16-bit, left then right.
    uint8_t bytes[256 * 4];
    for (uint32_t done = 0; done < frames;) {
        uint32_t take = std::min<uint32_t>(frames - done, 256);
        for (uint32_t i = 0; i < 2 * take; ++i) {
            auto sample = static_cast<uint16_t>(stereo[2 * done + i]);
            bytes[2 * i] = static_cast<uint8_t>(sample), bytes[2 * i + 1] = static_cast<uint8_t>(sample >> 8);
        }
        sha256_add(manifest.mixed, bytes, size_t{take} * 4);
        done += take;
    }
    if (manifest.next) manifest.next(stereo, frames);
}

void manifest_samples_done(uint32_t index)
{
    if (!manifest.file || !manifest.mixing) return;
    Sha256Digest digest = sha256_finish(manifest.mixed);
    sha256_start(manifest.mixed);
    std::lock_guard<std::mutex> held(manifest.lock);
    manifest.samples[place_of(index)] = digest;
    manifest.samples_done = index;
    manifest.samples_ready.notify_all();
}

void manifest_samples_end()
{
    std::lock_guard<std::mutex> held(manifest.lock);
    manifest.samples_ended = true;
    manifest.samples_ready.notify_all();
}

bool manifest_write_line(const CapturedFrame& frame)
{
    if (!manifest.file) return true;
    // Built in place: a line a frame allocates nothing.
    char samples[65] = "-", picture[65], start[48];
    if (manifest.mixing) {
        // The frame's samples are mixed just after it is handed to the pool: the wait is short.
        std::unique_lock<std::mutex> held(manifest.lock);
        manifest.samples_ready.wait(held, [&] { return manifest.samples_done >= frame.index || manifest.samples_ended; });
        if (manifest.samples_done >= frame.index) sha256_hex_into(manifest.samples[place_of(frame.index)], samples);
    }
    sha256_hex_into(manifest.pictures[place_of(frame.index)], picture);
    start_text(uint64_t{manifest.skip} + frame.index, start);
    if (std::fprintf(manifest.file, "%u %s %s %s\n", frame.index, start, picture, samples) >= 0) return true;
    if (!manifest.write_failed)
        capture_message(stderr, "cannot write the manifest %s: %s\n", manifest.path.c_str(), std::strerror(errno ? errno : EIO));
    manifest.write_failed = true;
    return false;
}

bool manifest_close()
{
    if (!manifest.file) return true;
    errno = 0;
    bool ok = std::fflush(manifest.file) == 0 && !manifest.write_failed;
    ok = std::fclose(manifest.file) == 0 && ok;
    manifest.file = nullptr;
    if (!ok) capture_message(stderr, "cannot write the manifest %s: %s\n", manifest.path.c_str(), std::strerror(errno ? errno : EIO));
    return ok;
}

bool manifest_place()
{
    return manifest.staged.hidden.empty() || place_staged(manifest.staged);
}

void manifest_discard()
{
    if (manifest.file) std::fclose(manifest.file);
    manifest.file = nullptr;
    i_drop_file(manifest.staged);
}
