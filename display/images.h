// The scene's fourteen pictures: loaded from the resources (or a bitmap file of the
// same name) into surfaces of their own, converted to the display palette, keyed.
#pragma once
#include "display/dib.h"
#include "platform/i_surface.h"

#include <cstdint>

struct SceneImage {
    const char* name;
    Surface** surface;
    const char* failure_message;
};

// In loading order; a restore after a loss reloads them in the same order.
extern const SceneImage scene_images[14];

// Null when all fourteen were made, else the first failing image's message.
const char* load_scene_images();
void set_colour_keys();

Surface* load_image_surface(const char* name);
// The whole bitmap into a surface of its own size, every pixel through the
// conversion rule; (x, y, width, height) must name the whole bitmap (0 = full size).
int32_t copy_bitmap_to_surface(Surface* surface, const Bitmap* bitmap, int32_t x, int32_t y, int32_t width,
                               int32_t height);
// The palette index `colour` becomes in `surface`; all bits set when the surface's
// pixels cannot be reached. The surface's pixels are left as they were.
uint32_t match_colour(Surface* surface, Rgb colour);
void set_colour_key_from_colour(Surface* surface, Rgb colour);
// 0, or a failure code when the image cannot be found or copied.
int32_t reload_image(Surface* surface, const char* name);
