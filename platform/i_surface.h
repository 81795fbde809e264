// Software 8-bit surfaces, palettes and the drawing results every element draws
// with. Pure memory; shared by both backends, which only present them.
#pragma once
#include <cstdint>
#include <vector>

enum DrawResult : int32_t {
    draw_ok = 0,
    draw_still_drawing = 1, // the device is busy: issue the same call again
    draw_surface_lost = 2,  // the surface's memory was taken back: restore it
    draw_invalid_rect = 3,  // empty rectangle, or not wholly inside source or target
    draw_failed = 4,        // any other failure
    draw_out_of_memory = 5,
};

// Left, top, right, bottom; right and bottom exclusive.
struct Rect {
    int32_t left, top, right, bottom;
};

struct PaletteEntry {
    uint8_t red, green, blue, flags;
};

struct Palette {
    PaletteEntry entries[256];
    bool allow_256;          // without it entries 0 and 255 read back as black and white
    uint32_t generation;     // bumped on every write, so a presenter knows to rebuild its table
};

// What a palette without the full 256 makes of its entries: the first and last stay
// the system's black and white (their flags are kept).
inline void keep_system_entries(PaletteEntry entries[256])
{
    entries[0] = {0, 0, 0, entries[0].flags};
    entries[255] = {255, 255, 255, entries[255].flags};
}

struct Surface {
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;
    std::vector<uint8_t> pixels;
    bool has_colour_key = false;
    uint8_t colour_key = 0;
    bool lost = false;
    bool locked = false;
    Palette* palette = nullptr;       // attached palette (the visible surface only)
    Surface* attached_back = nullptr; // the back buffer of a flip chain
};

DrawResult i_create_surface(int32_t width, int32_t height, Surface** out);
// The visible surface with one attached back buffer of the same size.
DrawResult i_create_flip_chain(int32_t width, int32_t height, Surface** out);
DrawResult i_get_attached_back(Surface* primary, Surface** out);
// Releases a surface (and the back buffer of a flip chain). Null is ignored.
void i_release_surface(Surface* surface);

// Copies `source_rect` of `source` to (x, y) of `target`; no clipping.
DrawResult i_blt_fast(Surface* target, int32_t x, int32_t y, Surface* source,
                      const Rect& source_rect, bool keyed);
// Fills `rect` (the whole surface when null) with `index`; no clipping.
DrawResult i_colour_fill(Surface* target, const Rect* rect, uint8_t index);
DrawResult i_lock(Surface* surface, uint8_t** pixels, int32_t* pitch);
void i_unlock(Surface* surface);
// Gives a lost surface memory again; its content is undefined afterwards.
DrawResult i_restore(Surface* surface);
bool i_is_lost(const Surface* surface);
void i_set_colour_key(Surface* surface, uint8_t index);

DrawResult i_create_palette(const PaletteEntry entries[256], bool allow_256, Palette** out);
void i_release_palette(Palette* palette);
void i_get_palette_entries(const Palette* palette, PaletteEntry out[256]);
void i_set_palette_entries(Palette* palette, const PaletteEntry entries[256]);
void i_attach_palette(Surface* surface, Palette* palette);

// Flip of a chain: the back buffer becomes visible and the buffers swap, in memory
// only. Showing the visible pixels through the attached palette is the display
// device's part (i_video_present), asked for by whoever flipped.
DrawResult i_flip(Surface* primary);

// Every live surface marked lost, as a device reset or a display switch takes them.
void i_mark_all_lost();
// Surfaces made and not yet released.
int32_t i_live_surface_count();
