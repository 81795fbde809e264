// Records the drawing calls of one frame, so that the very same frame can be replayed
// through SDL's blitter and its bytes counted for the memory floor.
#pragma once
#include "platform/i_surface.h"

#include <cstdint>

enum OpKind : int32_t { op_copy, op_fill, op_add };

struct DrawOp {
    OpKind kind;
    Surface* target;
    Surface* source;   // copies and the add
    Rect rect;         // the source rectangle of a copy or add, the filled rectangle of a fill
    int32_t x, y;      // where a copy or add lands
    bool keyed;        // a copy that leaves the source's key out
    uint8_t index;     // a fill's index
};

constexpr int32_t max_frame_ops = 256;

struct FrameOps {
    DrawOp ops[max_frame_ops];
    int32_t count = 0;
};

// Every successful copy and fill until stop_recording lands in `ops`; so does the
// moire add, right after its window's opaque copy.
void start_recording(FrameOps* ops);
void stop_recording();

// What the memory floor of a frame counts.
struct FrameBytes {
    int64_t filled;  // bytes set by fills, the clear included: written only
    int64_t copied;  // bytes moved by copies and the add: read once and written once
    int64_t reread;  // bytes of the target that keyed copies and the add read as well
};

FrameBytes frame_bytes(const FrameOps& ops);
