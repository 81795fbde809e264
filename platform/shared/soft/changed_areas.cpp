#include "platform/shared/soft/changed_areas.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

namespace {

constexpr int32_t largest_side = 8192;
constexpr int32_t max_tiles_across = largest_side / tile_width;

// The rectangles that reach down to the band being looked at, left to right: a run of
// the band with the same columns continues one of them instead of starting its own.
struct OpenAreas {
    int32_t count = 0;
    int32_t index[max_tiles_across];
};

static_assert(8 % tile_width == 0, "tiles are compared eight bytes at a time");

// Where the byte `k` of eight loaded as one number sits in it.
constexpr int32_t lane_shift(int32_t k)
{
    return std::endian::native == std::endian::little ? 8 * k : 8 * (8 - tile_width - k);
}

// Marks the tiles of rows `top` to `bottom` - 1 in which `shown` differs from the
// history. A row that is the same throughout, the most common kind, costs one compare;
// the others are compared eight pixels at a time.
bool mark_band(const FrameHistory& history, const Surface& shown, int32_t top, int32_t bottom, bool* dirty)
{
    constexpr uint64_t tile_mask = tile_width == 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * tile_width)) - 1;
    const int32_t width = history.width, whole_words = width / 8 * 8;
    bool any = false;
    for (int32_t y = top; y < bottom; ++y) {
        const uint8_t* now = shown.pixels.data() + static_cast<size_t>(y) * shown.pitch;
        const uint8_t* before = history.indices.data() + static_cast<size_t>(y) * width;
        if (std::memcmp(now, before, static_cast<size_t>(width)) == 0) continue;
        any = true;
        for (int32_t x = 0; x < whole_words; x += 8) {
            uint64_t a, b;
            std::memcpy(&a, now + x, 8);
            std::memcpy(&b, before + x, 8);
            const uint64_t difference = a ^ b;
            if (difference == 0) continue;
            for (int32_t k = 0; k < 8; k += tile_width)
                if ((difference >> lane_shift(k)) & tile_mask) dirty[(x + k) / tile_width] = true;
        }
        for (int32_t x = whole_words; x < width; ++x)
            if (now[x] != before[x]) dirty[x / tile_width] = true;
    }
    return any;
}

// The same after a change of colours: a pixel has changed when its index has or the
// colour of its index has.
bool mark_band_recoloured(const FrameHistory& history, const Surface& shown, int32_t top, int32_t bottom,
                          bool* dirty, int32_t tiles, const bool* recoloured)
{
    bool any = false;
    for (int32_t y = top; y < bottom; ++y) {
        const uint8_t* now = shown.pixels.data() + static_cast<size_t>(y) * shown.pitch;
        const uint8_t* before = history.indices.data() + static_cast<size_t>(y) * history.width;
        for (int32_t t = 0; t < tiles; ++t) {
            if (dirty[t]) continue;
            const int32_t end = std::min((t + 1) * tile_width, history.width);
            for (int32_t x = t * tile_width; x < end; ++x)
                if (now[x] != before[x] || recoloured[now[x]]) {
                    dirty[t] = any = true;
                    break;
                }
        }
    }
    return any;
}

void keep_band(FrameHistory& history, const Surface& shown, int32_t top, int32_t bottom)
{
    for (int32_t y = top; y < bottom; ++y)
        std::memcpy(history.indices.data() + static_cast<size_t>(y) * history.width,
                    shown.pixels.data() + static_cast<size_t>(y) * shown.pitch, static_cast<size_t>(history.width));
}

// The run's rectangle: the one above with the same columns made taller, else a new
// one. False when there is no room for a new one.
bool add_run(Rect run, Rect* areas, int32_t& count, const OpenAreas& above, int32_t& looked_at, OpenAreas& open)
{
    while (looked_at < above.count && areas[above.index[looked_at]].left < run.left) ++looked_at;
    if (looked_at < above.count) {
        Rect& candidate = areas[above.index[looked_at]];
        if (candidate.left == run.left && candidate.right == run.right && candidate.bottom == run.top) {
            candidate.bottom = run.bottom;
            open.index[open.count++] = above.index[looked_at];
            return true;
        }
    }
    if (count == max_changed_areas) return false;
    areas[count] = run;
    open.index[open.count++] = count++;
    return true;
}

// Runs of dirty tiles, joined across short clean gaps, as rectangles of the band.
bool band_areas(const bool* dirty, int32_t tiles, int32_t width, int32_t top, int32_t bottom, Rect* areas,
                int32_t& count, int64_t& marked, const OpenAreas& above, OpenAreas& open)
{
    int32_t looked_at = 0;
    open.count = 0;
    for (int32_t t = 0; t < tiles;) {
        if (!dirty[t]) {
            ++t;
            continue;
        }
        int32_t end = t + 1; // one past the run's last dirty tile
        for (int32_t next = end; next < tiles && next <= end + joined_gap; ++next)
            if (dirty[next]) end = next + 1;
        const Rect run{t * tile_width, top, std::min(end * tile_width, width), bottom};
        marked += int64_t(run.right - run.left) * (run.bottom - run.top);
        if (!add_run(run, areas, count, above, looked_at, open)) return false;
        t = end;
    }
    return true;
}

int32_t whole_frame(FrameHistory& history, const Surface& shown, Rect* areas)
{
    keep_band(history, shown, 0, history.height);
    history.valid = true;
    areas[0] = {0, 0, history.width, history.height};
    return 1;
}

} // namespace

bool prepare_history(FrameHistory& history, int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0 || width > largest_side || height > largest_side) return false;
    try {
        history.indices.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    history.width = width;
    history.height = height;
    history.valid = false;
    return true;
}

void forget_history(FrameHistory& history)
{
    history.valid = false;
}

int32_t find_changed_areas(FrameHistory& history, const Surface& shown, Rect* areas, const bool* recoloured)
{
    if (shown.width != history.width || shown.height != history.height) return 0;
    if (!history.valid) return whole_frame(history, shown, areas);
    const int32_t tiles = (history.width + tile_width - 1) / tile_width;
    OpenAreas open[2]; // the band above and this one, in turn
    int32_t count = 0, above = 0;
    int64_t marked = 0; // pixels in the areas
    for (int32_t top = 0; top < history.height; top += band_rows) {
        const int32_t bottom = std::min(top + band_rows, history.height);
        bool dirty[max_tiles_across];
        std::memset(dirty, 0, static_cast<size_t>(tiles));
        const bool any = recoloured ? mark_band_recoloured(history, shown, top, bottom, dirty, tiles, recoloured)
                                    : mark_band(history, shown, top, bottom, dirty);
        if (!any) {
            open[above].count = 0;
            continue;
        }
        keep_band(history, shown, top, bottom);
        if (!band_areas(dirty, tiles, history.width, top, bottom, areas, count, marked, open[above], open[1 - above]))
            return whole_frame(history, shown, areas);
        above = 1 - above;
    }
    if (marked > int64_t(history.width) * history.height * mostly_changed / 100)
        return whole_frame(history, shown, areas);
    return count;
}
