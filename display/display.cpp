#include "display/display.h"
#include "display/images.h"
#include "platform/i_video.h"

Display display;
ImageReloaded image_reloaded = nullptr;

namespace {

// Busy: the same call again. Lost: everything is restored and the call is not
// repeated, so its element is missing from this frame. Anything else: given up.
template <typename Call>
int32_t with_recovery(Call call)
{
    for (;;) {
        DrawResult result = call();
        if (result == draw_ok) return 0;
        if (result == draw_still_drawing) continue;
        if (result == draw_surface_lost) return restore_all();
        return result;
    }
}

// The start-up failure messages are the program's fixed texts, named after the
// display calls of the system it was first written for; they stay as they are.
struct SetupStep {
    VideoStep step;
    const char* message;
};

constexpr SetupStep video_steps[] = {
    {video_step_device, "DirectDrawCreate FAILED"},
    {video_step_interface, "QueryInterface FAILED"},
    {video_step_exclusive, "SetCooperativeLevel FAILED"},
    {video_step_mode, "SetDisplayMode FAILED"},
};

void release(Surface*& surface)
{
    i_release_surface(surface);
    surface = nullptr;
}

// Restores an image surface and, when that worked, copies its picture in again.
bool restore_image(const SceneImage& image)
{
    if (i_restore(*image.surface) != draw_ok) return false;
    reload_image(*image.surface, image.name);
    return true;
}

// The flip only swaps the buffers; the device then shows the new visible frame
// through the palette attached to it (none attached yet: nothing to show). A busy or
// lost answer from either goes through the recovery as one call.
DrawResult flip_and_show()
{
    Surface* primary = display.primary_surface;
    if (DrawResult flipped = i_flip(primary); flipped != draw_ok) return flipped;
    if (!primary->palette) return draw_ok;
    return i_video_present(*primary, *primary->palette);
}

} // namespace

DisplaySetup create_display()
{
    for (const SetupStep& s : video_steps) {
        if (DrawResult r = i_video_step(s.step); r != draw_ok) return {r, s.message};
        display.device = true;
    }
    if (DrawResult r = i_create_flip_chain(screen_width, screen_height, &display.primary_surface); r != draw_ok)
        return {r, "CreateSurface FAILED"};
    if (DrawResult r = i_get_attached_back(display.primary_surface, &display.back_buffer); r != draw_ok)
        return {r, "GetAttachedSurface FAILED"};
    if (DrawResult r = i_create_surface(290, 8, &display.scroll_surface); r != draw_ok)
        return {r, "Scroll Surface FAILED"};
    if (DrawResult r = i_create_surface(276, 148, &display.writer_surface); r != draw_ok)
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
    i_video_release();
    display.device = false;
}

int32_t blit_to_back(int32_t x, int32_t y, Surface* source, const Rect& source_rect, bool keyed)
{
    return with_recovery([&] { return i_blt_fast(display.back_buffer, x, y, source, source_rect, keyed); });
}

int32_t blit_to_surface(Surface* target, int32_t x, int32_t y, Surface* source, const Rect& source_rect,
                        bool keyed)
{
    return i_blt_fast(target, x, y, source, source_rect, keyed);
}

void fill_rect(Surface* surface, const Rect* rect, uint8_t index)
{
    with_recovery([&] { return i_colour_fill(surface, rect, index); });
}

void fill_rect_group(Surface* surface, const Rect* rects, int32_t count, uint8_t index)
{
    if (count <= 0) return;
    with_recovery([&] {
        for (int32_t i = 0; i + 1 < count; ++i) i_colour_fill(surface, &rects[i], index);
        return i_colour_fill(surface, &rects[count - 1], index);
    });
}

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

int32_t present_frame()
{
    return with_recovery(flip_and_show);
}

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

int32_t restore_all()
{
    if (DrawResult r = i_restore(display.primary_surface); r != draw_ok) return r;
    // The font comes after the others: the writer's page depends on it.
    for (const SceneImage& image : scene_images) {
        if (*image.surface == display.font_surface) continue;
        if (restore_image(image) && image_reloaded) image_reloaded(*image.surface);
    }
    DrawResult font = i_restore(display.font_surface);
    if (font == draw_ok) reload_image(display.font_surface, "FONT");
    if (i_restore(display.scroll_surface) == draw_ok) i_colour_fill(display.scroll_surface, nullptr, 0);
    if (font == draw_ok && i_restore(display.writer_surface) == draw_ok)
        i_colour_fill(display.writer_surface, nullptr, 250);
    return font;
}
