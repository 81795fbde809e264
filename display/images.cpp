#include "display/images.h"
#include "display/dib.h"
#include "display/display.h"
#include "display/palette.h"
#include "platform/i_resource.h"
#include "platform/i_system.h"

const SceneImage scene_images[14] = {
    {"CIRCLE", &display.ring_surface, "Loading Circle failed!"},
    {"BUBBLE8", &display.bubble_surface[bubble_8], "Loading 8*8 Bubble failed!"},
    {"BUBBLE16", &display.bubble_surface[bubble_16], "Loading 16*16 Bubble failed!"},
    {"BUBBLE32", &display.bubble_surface[bubble_32], "Loading 32*32 Bubble failed!"},
    {"BUBBLE64", &display.bubble_surface[bubble_64], "Loading 64*64 Bubble failed!"},
    {"LOGO", &display.logo_surface, "Loading Logo failed!"},
    {"PFISH", &display.fish_surface[fish_p], "Loading Fish failed!"},
    {"YFISH", &display.fish_surface[fish_y], "Loading Fish failed!"},
    {"TFISH", &display.fish_surface[fish_t], "Loading Fish failed!"},
    {"PFISHL", &display.fish_surface[fish_p_left], "Loading Fish L failed!"},
    {"YFISHL", &display.fish_surface[fish_y_left], "Loading Fish L failed!"},
    {"TFISHL", &display.fish_surface[fish_t_left], "Loading Fish L failed!"},
    {"FONT", &display.font_surface, "Loading Font failed!"},
    {"SIGNET", &display.tag_surface, "Loading Ozinar & Tervil failed!"},
};

namespace {

constexpr Rgb key_green{0, 255, 0};
constexpr uint32_t all_bits = 0xFFFFFFFFu;

// The resource of that name, else a bitmap file of that name in the working directory.
bool find_image(const char* name, Bitmap& out)
{
    ResourceData resource{};
    if (i_find_resource(resource_bitmap, name, &resource) && decode_dib(resource.data, resource.size, out))
        return true;
    std::vector<uint8_t> file;
    return read_small_file(name, file) && decode_bitmap_file(file.data(), file.size(), out);
}

} // namespace

int32_t copy_bitmap_to_surface(Surface* surface, const Bitmap* bitmap, int32_t x, int32_t y, int32_t width,
                               int32_t height)
{
    if (!surface || !bitmap) return draw_failed;
    i_restore(surface);
    if (width == 0) width = bitmap->width;
    if (height == 0) height = bitmap->height;
    // Only the whole bitmap into a surface of its own size is ever needed: no stretching.
    if (x != 0 || y != 0 || width != bitmap->width || height != bitmap->height || surface->width != width ||
        surface->height != height || !display.display_palette)
        return draw_failed;
    uint8_t index_of[256] = {};
    for (int32_t i = 0; i < bitmap->colour_count; ++i)
        index_of[i] = nearest_palette_index(display.display_palette->entries, bitmap->colours[i]);
    uint8_t* pixels = nullptr;
    int32_t pitch = 0;
    if (!lock_surface(surface, &pixels, &pitch)) return draw_failed;
    for (int32_t row = 0; row < height; ++row)
        for (int32_t column = 0; column < width; ++column)
            pixels[static_cast<size_t>(row) * pitch + column] =
                index_of[bitmap->pixels[static_cast<size_t>(row) * width + column]];
    unlock_surface(surface);
    return 0;
}

Surface* load_image_surface(const char* name)
{
    Bitmap bitmap;
    if (!find_image(name, bitmap)) return nullptr;
    Surface* surface = nullptr;
    if (i_create_surface(bitmap.width, bitmap.height, &surface) != draw_ok) return nullptr;
    copy_bitmap_to_surface(surface, &bitmap, 0, 0, 0, 0);
    return surface;
}

int32_t reload_image(Surface* surface, const char* name)
{
    Bitmap bitmap;
    if (!find_image(name, bitmap)) {
        i_debug_output("handle is null\n");
        return draw_failed;
    }
    int32_t result = copy_bitmap_to_surface(surface, &bitmap, 0, 0, 0, 0);
    if (result != 0) i_debug_output("ddcopybitmap failed\n");
    return result;
}

const char* load_scene_images()
{
    for (const SceneImage& image : scene_images) {
        *image.surface = load_image_surface(image.name);
        if (!*image.surface) return image.failure_message;
    }
    return nullptr;
}

uint32_t match_colour(Surface* surface, Rgb colour)
{
    uint8_t* pixels = nullptr;
    int32_t pitch = 0;
    if (!surface || !display.display_palette || !lock_surface(surface, &pixels, &pitch)) return all_bits;
    unlock_surface(surface);
    // The probe's answer, computed by the same rule the image's pixels went through.
    return nearest_palette_index(display.display_palette->entries, colour);
}

void set_colour_key_from_colour(Surface* surface, Rgb colour)
{
    uint32_t index = match_colour(surface, colour);
    if (index != all_bits) set_colour_key(surface, static_cast<uint8_t>(index));
}

void set_colour_keys()
{
    set_colour_key(display.font_surface, 0);
    set_colour_key(display.ring_surface, 0);
    for (Surface* bubble : display.bubble_surface) set_colour_key_from_colour(bubble, scene_blue);
    for (Surface* fish : display.fish_surface) set_colour_key_from_colour(fish, scene_blue);
    set_colour_key(display.tag_surface, 1);
    set_colour_key_from_colour(display.logo_surface, key_green);
    set_colour_key(display.scroll_surface, 0);
    set_colour_key(display.writer_surface, 0);
}
