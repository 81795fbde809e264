#include "display/images.h"
#include "display/display.h"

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

// Until the pictures are loaded: a palette whose background entry is the scene's blue.
int32_t create_display_palette()
{
    PaletteEntry entries[256] = {};
    entries[251] = {15, 10, 100, 0};
    entries[255] = {255, 255, 255, 0};
    DrawResult result = i_create_palette(entries, true, &display.display_palette);
    i_attach_palette(display.primary_surface, display.display_palette);
    return result;
}

const char* load_scene_images()
{
    return nullptr;
}

void set_colour_keys() {}

Surface* load_image_surface(const char*)
{
    return nullptr;
}

int32_t reload_image(Surface*, const char*)
{
    return draw_failed;
}
