// A frame rate as an exact fraction (60000/1001 stays 60000/1001), and the instant of
// a frame at it. The virtual clocks of the headless backend and of the page's test
// mode, and the sound mixed in step with them, all take the time of frame k from
// frame_time, so that frame k is the same instant in every one of them.
#pragma once
#include <cstdint>

struct FrameRate {
    uint32_t frames = 60; // per `seconds`
    uint32_t seconds = 1;
};

// floor(frame x unit x seconds / frames): the time of frame `frame` in units of which
// `unit` make a second (1000: milliseconds, 44100: sample frames). Exact, and no
// intermediate value is wider than the result or 64 bits, however long the run. A
// zero term counts as 1.
constexpr uint64_t frame_time(uint64_t frame, uint32_t unit, FrameRate rate)
{
    const uint64_t frames = rate.frames ? rate.frames : 1;
    const uint64_t seconds = rate.seconds ? rate.seconds : 1;
    // The whole periods of `frames` frames, then the frames left over, whose time
    // in units is split by `frames` once more: each product stays below 2^64.
    const uint64_t rest = frame % frames * unit;
    return frame / frames * unit * seconds + rest / frames * seconds + rest % frames * seconds / frames;
}

// The frames that start before `time` (in units of which `unit` make a second): the
// 0-based index of the first frame that starts at or after it, ceil(time x rate).
// frame_time's inverse, so both sides of a time and a frame number agree exactly.
// For times below 2^40 frames; a zero term counts as 1.
constexpr uint64_t frames_before(uint64_t time, uint32_t unit, FrameRate rate)
{
    // A floored frame_time is below a whole `time` exactly when the true instant is.
    uint64_t low = 0, high = uint64_t{1} << 40;
    while (low < high) {
        const uint64_t middle = low + (high - low) / 2;
        if (frame_time(middle, unit, rate) < time) low = middle + 1;
        else high = middle;
    }
    return low;
}
