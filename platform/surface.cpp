// Software surfaces and palettes. Copies and fills never clip: a rectangle that is
// empty or not wholly inside its surfaces draws nothing, which the effects rely on
// to let things slide off an edge.
#include "platform/i_surface.h"
#include "platform/i_video.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

namespace {

constexpr int32_t max_live_surfaces = 64;
std::array<Surface*, max_live_surfaces> live_surfaces{};
constexpr uint8_t restored_garbage = 0xCD; // a restored surface's content is undefined

bool track(Surface* surface)
{
    for (auto& slot : live_surfaces) {
        if (!slot) {
            slot = surface;
            return true;
        }
    }
    return false;
}

void untrack(Surface* surface)
{
    for (auto& slot : live_surfaces)
        if (slot == surface) slot = nullptr;
}

Surface* allocate(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return nullptr;
    auto* surface = new (std::nothrow) Surface;
    if (!surface) return nullptr;
    try {
        surface->pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    } catch (const std::bad_alloc&) {
        delete surface;
        return nullptr;
    }
    surface->width = width;
    surface->height = height;
    surface->pitch = width;
    if (!track(surface)) {
        delete surface;
        return nullptr;
    }
    return surface;
}

bool rect_inside(const Rect& r, int32_t width, int32_t height)
{
    return r.left < r.right && r.top < r.bottom && r.left >= 0 && r.top >= 0 && r.right <= width &&
           r.bottom <= height;
}

// Busy and lost are reported before anything else, as a device would.
DrawResult surface_state(Surface* surface)
{
    if (surface->lost) return draw_surface_lost;
    if (surface->busy_count > 0) {
        --surface->busy_count;
        return draw_still_drawing;
    }
    return draw_ok;
}

void copy_rows(Surface* target, int32_t x, int32_t y, const Surface* source, const Rect& r, bool keyed)
{
    int32_t width = r.right - r.left;
    const uint8_t key = source->colour_key;
    for (int32_t row = 0; row < r.bottom - r.top; ++row) {
        const uint8_t* from = &source->pixels[static_cast<size_t>(r.top + row) * source->pitch + r.left];
        uint8_t* to = &target->pixels[static_cast<size_t>(y + row) * target->pitch + x];
        if (!keyed) {
            std::memcpy(to, from, static_cast<size_t>(width));
            continue;
        }
        for (int32_t i = 0; i < width; ++i)
            if (from[i] != key) to[i] = from[i];
    }
}

} // namespace

DrawResult i_create_surface(int32_t width, int32_t height, Surface** out)
{
    *out = allocate(width, height);
    return *out ? draw_ok : draw_out_of_memory;
}

DrawResult i_create_flip_chain(int32_t width, int32_t height, Surface** out)
{
    Surface* primary = allocate(width, height);
    Surface* back = primary ? allocate(width, height) : nullptr;
    if (!back) {
        i_release_surface(primary);
        *out = nullptr;
        return draw_out_of_memory;
    }
    primary->attached_back = back;
    *out = primary;
    return draw_ok;
}

DrawResult i_get_attached_back(Surface* primary, Surface** out)
{
    *out = primary ? primary->attached_back : nullptr;
    return *out ? draw_ok : draw_failed;
}

void i_release_surface(Surface* surface)
{
    if (!surface) return;
    if (surface->attached_back) i_release_surface(surface->attached_back);
    untrack(surface);
    delete surface;
}

DrawResult i_blt_fast(Surface* target, int32_t x, int32_t y, Surface* source, const Rect& source_rect,
                      bool keyed)
{
    if (!target || !source) return draw_failed;
    for (Surface* s : {target, source})
        if (DrawResult state = surface_state(s); state != draw_ok) return state;
    if (target->locked || source->locked) return draw_failed;
    if (!rect_inside(source_rect, source->width, source->height)) return draw_invalid_rect;
    Rect destination{x, y, x + (source_rect.right - source_rect.left), y + (source_rect.bottom - source_rect.top)};
    if (!rect_inside(destination, target->width, target->height)) return draw_invalid_rect;
    copy_rows(target, x, y, source, source_rect, keyed && source->has_colour_key);
    return draw_ok;
}

DrawResult i_colour_fill(Surface* target, const Rect* rect, uint8_t index)
{
    if (!target) return draw_failed;
    if (DrawResult state = surface_state(target); state != draw_ok) return state;
    if (target->locked) return draw_failed;
    Rect r = rect ? *rect : Rect{0, 0, target->width, target->height};
    if (!rect_inside(r, target->width, target->height)) return draw_invalid_rect;
    for (int32_t row = r.top; row < r.bottom; ++row)
        std::memset(&target->pixels[static_cast<size_t>(row) * target->pitch + r.left], index,
                    static_cast<size_t>(r.right - r.left));
    return draw_ok;
}

DrawResult i_lock(Surface* surface, uint8_t** pixels, int32_t* pitch)
{
    if (!surface) return draw_failed;
    if (DrawResult state = surface_state(surface); state != draw_ok) return state;
    if (surface->locked) return draw_failed;
    surface->locked = true;
    *pixels = surface->pixels.data();
    *pitch = surface->pitch;
    return draw_ok;
}

void i_unlock(Surface* surface)
{
    if (surface) surface->locked = false;
}

DrawResult i_restore(Surface* surface)
{
    if (!surface) return draw_failed;
    if (surface->restore_fails) return draw_failed;
    for (Surface* s = surface; s; s = s->attached_back) {
        if (!s->lost) continue;
        std::fill(s->pixels.begin(), s->pixels.end(), restored_garbage);
        s->lost = false;
    }
    return draw_ok;
}

bool i_is_lost(const Surface* surface)
{
    return surface && surface->lost;
}

void i_set_colour_key(Surface* surface, uint8_t index)
{
    if (!surface) return;
    surface->has_colour_key = true;
    surface->colour_key = index;
}

DrawResult i_create_palette(const PaletteEntry entries[256], bool allow_256, Palette** out)
{
    auto* palette = new (std::nothrow) Palette;
    *out = palette;
    if (!palette) return draw_out_of_memory;
    palette->allow_256 = allow_256;
    palette->generation = 0;
    i_set_palette_entries(palette, entries);
    return draw_ok;
}

void i_release_palette(Palette* palette)
{
    delete palette;
}

void i_get_palette_entries(const Palette* palette, PaletteEntry out[256])
{
    std::memcpy(out, palette->entries, sizeof(palette->entries));
}

void i_set_palette_entries(Palette* palette, const PaletteEntry entries[256])
{
    std::memcpy(palette->entries, entries, sizeof(palette->entries));
    // A palette without the full 256 keeps its first and last entries for the system.
    if (!palette->allow_256) {
        palette->entries[0] = {0, 0, 0, entries[0].flags};
        palette->entries[255] = {255, 255, 255, entries[255].flags};
    }
    ++palette->generation;
}

void i_attach_palette(Surface* surface, Palette* palette)
{
    if (surface) surface->palette = palette;
}

DrawResult i_flip(Surface* primary)
{
    if (!primary || !primary->attached_back) return draw_failed;
    for (Surface* s : {primary, primary->attached_back})
        if (DrawResult state = surface_state(s); state != draw_ok) return state;
    std::swap(primary->pixels, primary->attached_back->pixels);
    if (!primary->palette) return draw_ok;
    return i_video_present(*primary, *primary->palette);
}

void i_mark_all_lost()
{
    for (Surface* surface : live_surfaces)
        if (surface) surface->lost = true;
}

int32_t i_live_surface_count()
{
    return static_cast<int32_t>(std::count_if(live_surfaces.begin(), live_surfaces.end(),
                                              [](Surface* s) { return s != nullptr; }));
}
