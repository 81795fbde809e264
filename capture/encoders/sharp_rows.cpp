/*
 * Turns two rows of palette indices into one mixed output row, choosing the rows and the vertical
 * weight once and calling mix only for pixels whose four indices differ.
 */
#include "capture/encoders/sharp_rows.h"

namespace {

uint32_t mix(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t wx, uint32_t wy)
{
    uint32_t mixed = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        // With weights from 0 to 256 no byte spills into the next: the largest sum, 255 * 65536 +
        // 32768, still shifts down to 255. For a = 200, b = 100 and wx = 64, upper is 32000, and
        // wy = 256 then gives 125.
        const uint32_t upper = wx * (a >> shift & 255) + (256 - wx) * (b >> shift & 255);
        const uint32_t lower = wx * (c >> shift & 255) + (256 - wx) * (d >> shift & 255);
        mixed |= ((wy * upper + (256 - wy) * lower + 32768) >> 16) << shift;
    }
    return mixed;
}

} // namespace

void sharp_row(const CapturedFrame& frame, const SharpTable& table, const uint32_t colours[256], int32_t y,
               uint32_t* out)
{
    const size_t width = static_cast<size_t>(frame.width);
    const uint8_t* upper = &frame.pixels[static_cast<size_t>(table.rows.first[y]) * width];
    const uint8_t* lower = &frame.pixels[static_cast<size_t>(table.rows.second[y]) * width];
    const uint32_t wy = table.rows.weight[y];
    const SharpAxis& columns = table.columns;
    const size_t count = columns.first.size();
    for (size_t j = 0; j < count; ++j) {
        const int32_t first = columns.first[j], second = columns.second[j];
        const uint8_t a = upper[first], b = upper[second], c = lower[first], d = lower[second];
        // Most of a frame is areas of one colour: nothing to mix.
        if (a == b && a == c && a == d) out[j] = colours[a];
        else out[j] = mix(colours[a], colours[b], colours[c], colours[d], columns.weight[j], wy);
    }
}
