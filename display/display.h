// The display: the flip chain, the work surfaces, the image surfaces, the palette,
// and the drawing operations every element uses, with their busy retry and their
// recovery of lost surfaces.
#pragma once
#include "platform/i_surface.h"

#include <cstdint>

constexpr int32_t screen_width = 640;
constexpr int32_t screen_height = 480;
// The writer's page, which its box shows whole.
constexpr int32_t writer_page_width = 276;
constexpr int32_t writer_page_height = 148;

enum BubbleSize : int32_t { bubble_8 = 0, bubble_16, bubble_32, bubble_64, bubble_sizes };
// Right-facing fish first, then their left-facing twins, species 1 to 3 each.
enum FishImage : int32_t { fish_p = 0, fish_y, fish_t, fish_p_left, fish_y_left, fish_t_left, fish_images };

struct Display {
    bool device = false;
    Surface* primary_surface = nullptr;
    Surface* back_buffer = nullptr;
    Palette* display_palette = nullptr;
    Surface* scroll_surface = nullptr; // 290 x 8, the scroller's glyph row
    Surface* writer_surface = nullptr; // the typed page, writer_page_width x writer_page_height
    Surface* ring_surface = nullptr;
    Surface* bubble_surface[bubble_sizes] = {};
    Surface* logo_surface = nullptr;
    Surface* fish_surface[fish_images] = {};
    Surface* font_surface = nullptr;
    Surface* tag_surface = nullptr;
    uint32_t frames_presented = 0; // the visible frame's number, from 1, as presents count them
};

extern Display display;

struct DisplaySetup {
    int32_t code;        // 0, or the failing step's result
    const char* message; // the failing step's message, or null
};

DisplaySetup create_display();
// Releases everything in a fixed order; nothing happens when there is no device.
void release_display();

// Copies onto `back_buffer`; retried while busy, restores everything when a surface
// is lost (the copy is then left out). Result 0, the error, or restore_all's result.
int32_t blit_to_back(int32_t x, int32_t y, Surface* source, const Rect& source_rect, bool keyed);
// One attempt, no retry, no restore.
int32_t blit_to_surface(Surface* target, int32_t x, int32_t y, Surface* source, const Rect& source_rect,
                        bool keyed);
// Fills `rect` (the whole surface when null) with retry and restore.
void fill_rect(Surface* surface, const Rect* rect, uint8_t index);
// Fills drawn as one group: only the last fill's result decides whether all of them
// go again (busy) or everything is restored (lost).
void fill_rect_group(Surface* surface, const Rect* rects, int32_t count, uint8_t index);
// Waits while the surface is busy. False when it cannot be locked: do no pixel work.
bool lock_surface(Surface* surface, uint8_t** pixels, int32_t* pitch);
void unlock_surface(Surface* surface);
int32_t present_frame();
void read_palette(PaletteEntry entries[256]);
// Takes effect on the whole picture at the next present.
void write_palette(const PaletteEntry entries[256]);
void set_colour_key(Surface* surface, uint8_t index);
// Restores every lost surface and its content; the result is the font's restore.
int32_t restore_all();
// Called after an image has been loaded into `surface` again by restore_all, for
// whoever keeps that picture in a form of its own. The program sets it at start-up.
using ImageReloaded = void (*)(Surface* surface);
extern ImageReloaded image_reloaded;
