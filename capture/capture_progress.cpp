#include "capture/capture_progress.h"
#include "capture/capture_program.h"
#include "platform/headless/headless.h"
#include "platform/i_output_file.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point started;
Clock::time_point last_shown;
uint32_t total_frames = 0;
bool on_terminal = false;
size_t shown_length = 0;

std::string fixed(double value, int decimals)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string clock_text(double seconds)
{
    auto whole = static_cast<unsigned long>(std::ceil(seconds));
    char text[32];
    if (whole >= 3600)
        std::snprintf(text, sizeof text, "%lu:%02lu:%02lu", whole / 3600, whole / 60 % 60, whole % 60);
    else
        std::snprintf(text, sizeof text, "%lu:%02lu", whole / 60, whole % 60);
    return text;
}

// Rewrites the line in place: back to its start, the text, blanks over what is left.
void show(const std::string& text)
{
    std::string padded = text;
    if (padded.size() < shown_length) padded.append(shown_length - padded.size(), ' ');
    std::fprintf(stderr, "\r%s", padded.c_str());
    std::fflush(stderr);
    shown_length = text.size();
}

} // namespace

std::string progress_text(uint32_t done, uint32_t total, double seconds, double fps)
{
    std::string text = "frame " + std::to_string(done);
    if (total > 0) text.append("/").append(std::to_string(total));
    if (seconds <= 0 || done == 0) return text;
    double rate = done / seconds;
    text += "  " + fixed(rate, 0) + " fps  " + fixed(rate / fps, 1) + "x";
    if (total >= done && total > 0) text += "  " + clock_text((total - done) / rate) + " left";
    return text;
}

std::string summary_text(uint32_t frames, const std::string& where, double seconds, const FrameRate& fps,
                         bool interrupted)
{
    std::string text = interrupted ? "interrupted: wrote " : "wrote ";
    text += std::to_string(frames) + (frames == 1 ? " frame" : " frames") + " to " + where + " in " +
            fixed(seconds, 2) + " s";
    if (seconds <= 0) return text;
    double rate = frames / seconds;
    return text + ": " + fixed(rate, 0) + " frames per second, " + fixed(rate / frames_per_second(fps), 1) +
           "x real time at " + frame_rate_text(fps) + " fps";
}

std::string size_text(uint64_t bytes)
{
    const char* units[] = {"bytes", "KiB", "MiB", "GiB", "TiB"};
    double value = static_cast<double>(bytes);
    size_t unit = 0;
    while (value >= 1024 && unit + 1 < std::size(units)) value /= 1024, ++unit;
    std::string text = std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    return unit == 0 ? text : text + " (" + fixed(value, 1) + " " + units[unit] + ")";
}

std::string video_text(uint32_t frames, const FrameRate& fps, uint64_t bytes)
{
    double seconds = static_cast<double>(frames) * fps.seconds / fps.frames;
    return std::to_string(frames) + (frames == 1 ? " frame, " : " frames, ") + fixed(seconds, 2) + " s at " +
           frame_rate_text(fps) + " fps, " + size_text(bytes);
}

void progress_start(uint32_t total)
{
    started = last_shown = Clock::now();
    total_frames = total;
    shown_length = 0;
    on_terminal = i_is_terminal(stderr);
}

void progress_update(uint32_t done)
{
    if (!on_terminal) return;
    Clock::time_point now = Clock::now();
    if (now - last_shown < std::chrono::milliseconds(100)) return;
    last_shown = now;
    show(capture_program + (": " + progress_text(done, total_frames, progress_seconds(), frames_per_second(headless.rate))));
}

void progress_end()
{
    if (!on_terminal || shown_length == 0) return;
    show("");
    std::fputc('\r', stderr);
    shown_length = 0;
}

double progress_seconds()
{
    return std::chrono::duration<double>(Clock::now() - started).count();
}

