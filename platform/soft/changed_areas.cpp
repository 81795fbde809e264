/*
 * Compares each frame with a kept copy of the last one and returns the rectangles that differ.
 * find_changed_areas walks down in bands one tile high: mark_band flags the differing tiles,
 * keep_band copies the band into the history, and band_areas turns the flags into rectangles.
 * prepare_history sets the size first and leaves the history invalid, so the next frame comes back
 * whole.
 */
#include "platform/soft/changed_areas.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr int32_t max_tiles_across = 8192 / tile_size;

bool same_bytes(const uint8_t* a, const uint8_t* b, int32_t count)
{
    // Two 64-bit words cover exactly one 16-pixel tile row, so this path is tied to tile_size;
    // memcpy allows for unaligned rows. The narrower last tile takes memcmp.
    if (count != tile_size) return std::memcmp(a, b, static_cast<size_t>(count)) == 0;
    uint64_t x[2], y[2];
    std::memcpy(x, a, sizeof(x));
    std::memcpy(y, b, sizeof(y));
    return ((x[0] ^ y[0]) | (x[1] ^ y[1])) == 0;
}

// Marks the tiles of rows `top` to `bottom` - 1 in which `shown` differs from the
// history. A tile already known to differ is not looked at again.
bool mark_band(const FrameHistory& history, const Surface& shown, int32_t top, int32_t bottom, bool* dirty,
               int32_t tiles)
{
    bool any = false;
    for (int32_t y = top; y < bottom; ++y) {
        const uint8_t* now = shown.pixels.data() + static_cast<size_t>(y) * shown.pitch;
        const uint8_t* before = history.indices.data() + static_cast<size_t>(y) * history.width;
        for (int32_t t = 0; t < tiles; ++t) {
            if (dirty[t]) continue;
            const int32_t x = t * tile_size;
            // At width 40 the third tile starts at 32 and compares 8 pixels.
            if (!same_bytes(now + x, before + x, std::min(tile_size, history.width - x))) dirty[t] = any = true;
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

// Runs of dirty tiles, joined across short clean gaps, as rectangles of the band.
int32_t band_areas(const bool* dirty, int32_t tiles, int32_t width, int32_t top, int32_t bottom, Rect* areas,
                   int32_t room)
{
    int32_t count = 0;
    for (int32_t t = 0; t < tiles;) {
        if (!dirty[t]) {
            ++t;
            continue;
        }
        int32_t end = t + 1; // one past the run's last dirty tile
        // The bound moves with `end`: dirty tiles 0 and 3 join into one rectangle from x 0 to 64,
        // while 0 and 4 stay apart.
        for (int32_t next = end; next < tiles && next <= end + joined_gap; ++next)
            if (dirty[next]) end = next + 1;
        // Tested before the write, so the caller's array is never overrun; -1 tells it that the
        // list is full.
        if (count == room) return -1;
        areas[count++] = {t * tile_size, top, std::min(end * tile_size, width), bottom};
        t = end;
    }
    return count;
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
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return false;
    try {
        history.indices.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    history.width = width;
    history.height = height;
    // The zeros just assigned were never shown; compared with them, pixels of index 0 would pass
    // as unchanged.
    history.valid = false;
    return true;
}

void forget_history(FrameHistory& history)
{
    history.valid = false;
}

int32_t find_changed_areas(FrameHistory& history, const Surface& shown, Rect* areas)
{
    if (shown.width != history.width || shown.height != history.height) return 0;
    if (!history.valid) return whole_frame(history, shown, areas);
    const int32_t tiles = (history.width + tile_size - 1) / tile_size;
    int32_t count = 0;
    for (int32_t top = 0; top < history.height; top += tile_size) {
        const int32_t bottom = std::min(top + tile_size, history.height);
        bool dirty[max_tiles_across] = {};
        if (!mark_band(history, shown, top, bottom, dirty, tiles)) continue;
        // Only after mark_band, which needs the old rows. A clean band is skipped above because
        // its copy is already equal.
        keep_band(history, shown, top, bottom);
        const int32_t added = band_areas(dirty, tiles, history.width, top, bottom, areas + count,
                                         max_changed_areas - count);
        // Bands already kept no longer differ from the history, so the one full rectangle must
        // replace the partial list.
        if (added < 0) return whole_frame(history, shown, areas);
        count += added;
    }
    return count;
}
