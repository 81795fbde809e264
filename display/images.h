// The scene's fourteen pictures: loaded from the resources (or a bitmap file of the
// same name) into surfaces of their own, converted to the display palette, keyed.
#pragma once
#include "platform/i_surface.h"

#include <cstdint>

struct SceneImage {
    const char* name;
    Surface** surface;
    const char* failure_message;
};

// In loading order; a restore after a loss reloads them in the same order.
extern const SceneImage scene_images[14];

// Builds, edits, creates and attaches `display_palette`; the creation's result.
int32_t create_display_palette();
// Null when all fourteen were made, else the first failing image's message.
const char* load_scene_images();
void set_colour_keys();

Surface* load_image_surface(const char* name);
// 0, or a failure code when the image cannot be found or copied.
int32_t reload_image(Surface* surface, const char* name);
