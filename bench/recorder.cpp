// The intro's copies and fills reach the software surfaces through two functions; the
// linker sends those calls here first (--wrap), and we pass them on unchanged.
#include "bench/recorder.h"
#include "display/display.h"
#include "effects/moire.h"

namespace {

FrameOps* recording = nullptr;

void record(const DrawOp& op)
{
    if (recording->count < max_frame_ops) recording->ops[recording->count++] = op;
}

// The add has no call of its own: it follows the opaque copy of window 1.
void record_copy(Surface* target, int32_t x, int32_t y, Surface* source, const Rect& rect, bool keyed)
{
    record({op_copy, target, source, rect, x, y, keyed && source->has_colour_key, 0});
    if (source != display.ring_surface || target != display.back_buffer) return;
    const RingCorner corner = moire_window_2();
    const Rect window{corner.column, corner.row, corner.column + moire_width, corner.row + moire_height};
    record({op_add, target, source, window, moire_left, moire_top, false, 0});
}

} // namespace

// The mangled names of i_blt_fast and i_colour_fill, with the linker's prefixes.
extern "C" {
DrawResult __real__Z10i_blt_fastP7SurfaceiiS0_RK4Rectb(Surface*, int32_t, int32_t, Surface*, const Rect&, bool);
DrawResult __real__Z13i_colour_fillP7SurfacePK4Recth(Surface*, const Rect*, uint8_t);

DrawResult __wrap__Z10i_blt_fastP7SurfaceiiS0_RK4Rectb(Surface* target, int32_t x, int32_t y, Surface* source,
                                                       const Rect& rect, bool keyed)
{
    DrawResult result = __real__Z10i_blt_fastP7SurfaceiiS0_RK4Rectb(target, x, y, source, rect, keyed);
    if (recording && result == draw_ok) record_copy(target, x, y, source, rect, keyed);
    return result;
}

DrawResult __wrap__Z13i_colour_fillP7SurfacePK4Recth(Surface* target, const Rect* rect, uint8_t index)
{
    DrawResult result = __real__Z13i_colour_fillP7SurfacePK4Recth(target, rect, index);
    if (recording && result == draw_ok) {
        const Rect whole{0, 0, target->width, target->height};
        record({op_fill, target, nullptr, rect ? *rect : whole, 0, 0, false, index});
    }
    return result;
}
}

void start_recording(FrameOps* ops)
{
    ops->count = 0;
    recording = ops;
}

void stop_recording()
{
    recording = nullptr;
}

FrameBytes frame_bytes(const FrameOps& ops)
{
    FrameBytes bytes{0, 0, 0};
    for (int32_t i = 0; i < ops.count; ++i) {
        const DrawOp& op = ops.ops[i];
        const int64_t area = int64_t(op.rect.right - op.rect.left) * (op.rect.bottom - op.rect.top);
        (op.kind == op_fill ? bytes.filled : bytes.copied) += area;
        if (op.kind == op_add || (op.kind == op_copy && op.keyed)) bytes.reread += area;
    }
    return bytes;
}
