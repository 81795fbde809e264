/*
 * Owns the single Display object and passes its creation, locking, keying, palette access and
 * release to the platform layer. create_display fills the object one step at a time and stops at
 * the first failure, leaving what was already made in place. release_display takes it all down
 * again and relies on the device flag to know whether there is anything to do.
 */
#include "display/display.h"
#include "platform/i_video.h"

Display display;

namespace {

// The start-up failure messages are the program's fixed texts, named after the
// display calls of the system it was first written for; they stay as they are.
struct SetupStep {
    VideoStep step;
    const char* message;
};

// Run from top to bottom, each step only after the one before it returned draw_ok.
constexpr SetupStep video_steps[] = {
    {video_step_device, "DirectDrawCreate FAILED"},
    {video_step_interface, "QueryInterface FAILED"},
    {video_step_exclusive, "SetCooperativeLevel FAILED"},
    {video_step_mode, "SetDisplayMode FAILED"},
};

// Takes the pointer by reference, so the field in `display` itself becomes null and does not keep
// pointing at a released surface.
void release(Surface*& surface)
{
    i_release_surface(surface);
    surface = nullptr;
}

} // namespace

DisplaySetup create_display()
{
    for (const SetupStep& s : video_steps) {
        if (DrawResult r = i_video_step(s.step); r != draw_ok) return {r, s.message};
        // Set once the first step succeeds, so release_display also cleans up when a later step
        // fails.
        display.device = true;
    }
    if (DrawResult r = i_create_flip_chain(screen_width, screen_height, &display.primary_surface); r != draw_ok)
        return {r, "CreateSurface FAILED"};
    if (DrawResult r = i_get_attached_back(display.primary_surface, &display.back_buffer); r != draw_ok)
        return {r, "GetAttachedSurface FAILED"};
    if (DrawResult r = i_create_surface(290, 8, &display.scroll_surface); r != draw_ok)
        return {r, "Scroll Surface FAILED"};
    if (DrawResult r = i_create_surface(writer_page_width, writer_page_height, &display.writer_surface); r != draw_ok)
        return {r, "Writer Surface FAILED"};
    return {0, nullptr};
}

void release_display()
{
    if (!display.device) return;
    release(display.primary_surface); // its back buffer goes with it
    display.back_buffer = nullptr;
    release(display.ring_surface);
    for (Surface*& bubble : display.bubble_surface) release(bubble);
    release(display.logo_surface);
    release(display.tag_surface);
    release(display.font_surface);
    release(display.scroll_surface);
    release(display.writer_surface);
    for (Surface*& fish : display.fish_surface) release(fish);
    i_release_palette(display.display_palette);
    display.display_palette = nullptr;
    // The device goes after the surfaces and the palette; clearing the flag then makes a second
    // call return at once.
    i_video_release();
    display.device = false;
}

int32_t blit_to_surface(Surface* target, int32_t x, int32_t y, Surface* source, const Rect& source_rect,
                        bool keyed)
{
    return i_blt_fast(target, x, y, source, source_rect, keyed);
}

// Only draw_still_drawing repeats the call; every other failure returns false without a restore. A
// true result must be paired with unlock_surface.
bool lock_surface(Surface* surface, uint8_t** pixels, int32_t* pitch)
{
    DrawResult result;
    do {
        result = i_lock(surface, pixels, pitch);
    } while (result == draw_still_drawing);
    return result == draw_ok;
}

void unlock_surface(Surface* surface)
{
    i_unlock(surface);
}

// Without a palette `entries` is left untouched, so a caller that reads it regardless has to fill
// it first.
void read_palette(PaletteEntry entries[256])
{
    if (display.display_palette) i_get_palette_entries(display.display_palette, entries);
}

void write_palette(const PaletteEntry entries[256])
{
    if (display.display_palette) i_set_palette_entries(display.display_palette, entries);
}

void set_colour_key(Surface* surface, uint8_t index)
{
    i_set_colour_key(surface, index);
}
