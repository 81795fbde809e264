// The capture tool's encoders: a few worker threads encode copies of the presented
// frames, and the results are written strictly in frame order, so the files (or the
// stream) only ever hold frames 1 to k, with no gaps. The queue of copies is bounded:
// when the encoders fall behind, the intro waits.
#pragma once
#include "capture/capture_frame.h"

#include <cstdint>
#include <vector>

// Both run on worker threads, never two writes at once; a false result says why
// on stderr and stops the pool.
using EncodeFrame = bool (*)(const CapturedFrame& frame, std::vector<uint8_t>& bytes, void* user);
using WriteFrame = bool (*)(const CapturedFrame& frame, const std::vector<uint8_t>& bytes, void* user);

struct PoolSetup {
    uint32_t workers = 2;
    uint32_t queue_depth = 4; // frame copies waiting, in work or being written, at most
    EncodeFrame encode = nullptr;
    WriteFrame write = nullptr;
    void* user = nullptr;
};

// False when not even one worker thread could be started.
bool pool_start(const PoolSetup& setup);
// Copies the frame into a free place in the queue, waiting for one if need be.
// False once an encode or a write has failed: the capture is to stop.
bool pool_submit(uint32_t index, const Surface& shown, const Palette& palette);
// Frames written so far.
uint32_t pool_written();
// Waits until every submitted frame is written (or dropped after a failure) and
// ends the workers. False if anything failed.
bool pool_finish();
