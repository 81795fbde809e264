// The drawing operations with their busy retry, and the recovery of lost surfaces:
// everything is restored and every picture loaded into its surface again.
#include "display/display.h"
#include "display/images.h"
#include "display/palette_rule.h"
#include "platform/i_video.h"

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
    ++display.frames_presented;
    return i_video_present(*primary, *primary->palette);
}

} // namespace

int32_t blit_to_back(int32_t x, int32_t y, Surface* source, const Rect& source_rect, bool keyed)
{
    return with_recovery([&] { return i_blt_fast(display.back_buffer, x, y, source, source_rect, keyed); });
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

int32_t present_frame()
{
    return with_recovery(flip_and_show);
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
        i_colour_fill(display.writer_surface, nullptr, writer_background);
    return font;
}
