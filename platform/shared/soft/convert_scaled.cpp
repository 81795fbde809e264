/*
 * Writes rectangles of the indexed frame into screen memory as scaled pixels of the screen's own
 * format. Two tables carry the work: the colours, kept by update_screen_colours, and the map of
 * where each frame column and row lands, made by build_scale_map. Both must be ready before
 * convert_scaled, which picks the pixel type from the colours' layout and trusts the map's runs
 * without checking them.
 */
#include "platform/shared/soft/convert_scaled.h"

#include <cstring>

namespace {

// A channel's 8 bits narrowed, or widened by SDL's rule: the new low bits all set,
// except for 0, so that black stays black and full stays full.
uint32_t channel(uint8_t value, int8_t loss)
{
    // With a loss of 3, 200 becomes 25. With a loss of -2, 255 becomes 1023 and 1 becomes 7, while
    // 0 stays 0.
    if (loss >= 0) return uint32_t(value >> loss);
    const int gain = -loss;
    return value == 0 ? 0 : (uint32_t(value) << gain) | ((1u << gain) - 1);
}

uint32_t screen_pixel(const PaletteEntry& e, const PixelLayout& l)
{
    return l.fixed_bits | (channel(e.red, l.red_loss) << l.red_shift) |
           (channel(e.green, l.green_loss) << l.green_shift) | (channel(e.blue, l.blue_loss) << l.blue_shift);
}

// Compared field by field because the struct may hold padding bytes. A field added to PixelLayout
// must be added here too, or a change in it alone would keep the old pixels.
bool same_layout(const PixelLayout& a, const PixelLayout& b)
{
    return a.bytes == b.bytes && a.red_shift == b.red_shift && a.green_shift == b.green_shift &&
           a.blue_shift == b.blue_shift && a.red_loss == b.red_loss && a.green_loss == b.green_loss &&
           a.blue_loss == b.blue_loss && a.fixed_bits == b.fixed_bits;
}

// SDL's nearest-neighbour rule: destination d takes source (step / 2 + d * step) >> 16,
// with step = (source size << 16) / destination size. Each source pixel covers a run of
// destinations; `first[s]` is where the run of source s begins.
bool build_axis(int32_t* first, int32_t source_size, int32_t origin, int32_t size)
{
    // With at least as many destinations as sources the step is at most 65536, so the source never
    // advances by more than one and none is skipped. It also keeps the division away from zero.
    if (size < source_size) return false;
    // For 640 columns on 960 the step is 43690: destinations 0 to 5 take sources 0, 0, 1, 2, 2, 3,
    // so the runs begin at origin + 0, 2, 3 and 5.
    const uint64_t step = (uint64_t(source_size) << 16) / uint64_t(size);
    int32_t next_source = 0;
    for (int32_t d = 0; d < size; ++d) {
        const auto source = static_cast<int32_t>((step / 2 + uint64_t(d) * step) >> 16);
        while (next_source <= source && next_source < source_size) first[next_source++] = origin + d;
    }
    // The extra entry ends the last run, so first[s + 1] can be read for every source.
    first[source_size] = origin + size;
    return next_source == source_size;
}

template <typename Pixel>
Pixel* pixel_at(uint8_t* screen, int32_t screen_pitch, int32_t x, int32_t y)
{
    // The pitch counts bytes but `x` counts pixels, so the row offset is added before the cast and
    // `x` after it.
    return reinterpret_cast<Pixel*>(screen + static_cast<size_t>(y) * screen_pitch) + x;
}

// Two screen pixels of one colour in one store: the 2x picture of a 32-bit screen
// writes 64 bits per frame pixel, that of a 16-bit screen 32 bits.
template <typename Pixel>
void double_row(const uint8_t* from, int32_t count, const ScreenColours& colours, Pixel* to)
{
    for (int32_t x = 0; x < count; ++x) {
        if constexpr (sizeof(Pixel) == 4) {
            std::memcpy(to + 2 * x, &colours.doubled[from[x]], 8);
        } else {
            // For 16-bit pixels both copies lie in the low 32 bits of the entry.
            const auto pair = static_cast<uint32_t>(colours.doubled[from[x]]);
            std::memcpy(to + 2 * x, &pair, 4);
        }
    }
}

template <typename Pixel>
void stretch_row(const uint8_t* from, const Rect& area, const ScreenColours& colours, const ScaleMap& map,
                 Pixel* row_start)
{
    // The map holds screen columns counted from the screen's left edge, so `row_start` must be
    // column 0 of the row, unlike the `to` of double_row, which is already at the area's left.
    for (int32_t x = area.left; x < area.right; ++x) {
        const auto pixel = static_cast<Pixel>(colours.pixels[from[x]]);
        for (int32_t d = map.first_column[x]; d < map.first_column[x + 1]; ++d) row_start[d] = pixel;
    }
}

// One screen row per frame row is converted; the other rows of its run are copies.
template <typename Pixel>
void convert_area(const uint8_t* indices, int32_t index_pitch, const Rect& area, const ScreenColours& colours,
                  const ScaleMap& map, uint8_t* screen, int32_t screen_pitch)
{
    const int32_t left = map.first_column[area.left];
    const size_t row_bytes = static_cast<size_t>(map.first_column[area.right] - left) * sizeof(Pixel);
    for (int32_t y = area.top; y < area.bottom; ++y) {
        const uint8_t* from = indices + static_cast<size_t>(y) * index_pitch;
        const int32_t first = map.first_row[y];
        // At a scale of 2 the step is 32768, so each source covers exactly two columns and the
        // doubled store lands where the map says.
        if (map.scale == 2)
            double_row(from + area.left, area.right - area.left, colours, pixel_at<Pixel>(screen, screen_pitch, left, first));
        else
            stretch_row(from, area, colours, map, pixel_at<Pixel>(screen, screen_pitch, 0, first));
        const Pixel* converted = pixel_at<Pixel>(screen, screen_pitch, left, first);
        for (int32_t copy = first + 1; copy < map.first_row[y + 1]; ++copy)
            std::memcpy(pixel_at<Pixel>(screen, screen_pitch, left, copy), converted, row_bytes);
    }
}

} // namespace

bool update_screen_colours(ScreenColours& colours, const Palette& palette, const PixelLayout& layout)
{
    // Must be worked out before the new layout overwrites the old one. On the early return below,
    // `recoloured` still holds the marks of an earlier update, so callers go by the result first.
    const bool layout_changed = !same_layout(colours.layout, layout);
    if (!layout_changed && colours.palette == &palette && colours.generation == palette.generation) return false;
    colours.layout = layout;
    colours.palette = &palette;
    colours.generation = palette.generation;
    bool changed = layout_changed;
    for (int i = 0; i < 256; ++i) {
        const uint32_t pixel = screen_pixel(palette.entries[i], layout);
        // Compared before the old pixel is replaced. A palette change can leave a pixel as it was:
        // with a loss of 3, red 200 and red 203 both give 25.
        colours.recoloured[i] = layout_changed || pixel != colours.pixels[i];
        changed = changed || colours.recoloured[i];
        colours.pixels[i] = pixel;
        colours.doubled[i] = layout.bytes == 4 ? (uint64_t(pixel) << 32) | pixel : (uint64_t(pixel) << 16) | pixel;
    }
    return changed;
}

bool build_scale_map(ScaleMap& map, int32_t left, int32_t top, int32_t width, int32_t height)
{
    // 1280 x 960 gives a scale of 2; 1600 x 1200 and 1280 x 480 give 0 and go through the general
    // stretch.
    const bool whole = width % frame_columns == 0 && height % frame_rows == 0 &&
                       width / frame_columns == height / frame_rows;
    map.scale = whole ? width / frame_columns : 0;
    // When the columns fail the rows are not built, so after false the map must not be used.
    return build_axis(map.first_column, frame_columns, left, width) &&
           build_axis(map.first_row, frame_rows, top, height);
}

void convert_scaled(const uint8_t* indices, int32_t index_pitch, const Rect& area, const ScreenColours& colours,
                    const ScaleMap& map, uint8_t* screen, int32_t screen_pitch)
{
    // An empty area draws nothing. Any other must lie inside the frame, since its edges index the
    // map directly.
    if (area.left >= area.right || area.top >= area.bottom) return;
    if (colours.layout.bytes == 4)
        convert_area<uint32_t>(indices, index_pitch, area, colours, map, screen, screen_pitch);
    else
        convert_area<uint16_t>(indices, index_pitch, area, colours, map, screen, screen_pitch);
}
