#include "platform/sdl/present_texture_sdl.h"
#include "platform/sdl/pixel_layout_sdl.h"
#include "platform/sdl/present_window_sdl.h"
#include "platform/sdl/renderer_choice.h"
#include "platform/sdl/sdl_state.h"
#include "platform/shared/soft/convert.h"
#include "platform/shared/soft/convert_scaled.h"

SDL_Renderer* sdl_renderer = nullptr;

namespace {

struct TexturePicture {
    SDL_Texture* texture = nullptr;
    bool argb = true;       // 8-bit channels at 16, 8 and 0: the pair table's layout
    PixelLayout layout;     // otherwise, the texture's own layout
    ColourTable argb_colours;
    ScreenColours colours;
    ScaleMap same_size;     // one texel per frame pixel
};

TexturePicture picture;

bool usable(Uint32 format)
{
    return SDL_PIXELTYPE(format) == SDL_PIXELTYPE_PACKED32 && (SDL_PIXELLAYOUT(format) == SDL_PACKEDLAYOUT_8888 ||
                                                               SDL_PIXELLAYOUT(format) == SDL_PACKEDLAYOUT_2101010);
}

// The window's own format when the renderer takes it, else the first it offers that
// we can fill, else the one every renderer takes.
Uint32 texture_format()
{
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sdl_renderer, &info) != 0) return SDL_PIXELFORMAT_ARGB8888;
    const Uint32 native = SDL_GetWindowPixelFormat(sdl_window);
    for (Uint32 i = 0; i < info.num_texture_formats; ++i)
        if (info.texture_formats[i] == native && usable(native)) return native;
    for (Uint32 i = 0; i < info.num_texture_formats; ++i)
        if (usable(info.texture_formats[i])) return info.texture_formats[i];
    return SDL_PIXELFORMAT_ARGB8888;
}

bool describe(Uint32 format)
{
    SDL_PixelFormat* f = SDL_AllocFormat(format);
    if (!f) return false;
    const bool described = layout_of_format(*f, picture.layout);
    picture.argb = f->Rshift == 16 && f->Gshift == 8 && f->Bshift == 0 && f->Rloss == 0 && f->Gloss == 0 &&
                   f->Bloss == 0;
    SDL_FreeFormat(f);
    if (!described) return false;
    picture.colours = ScreenColours{};
    picture.argb_colours.palette = nullptr;
    return build_scale_map(picture.same_size, 0, 0, frame_columns, frame_rows);
}

void convert(const Surface& shown, const Palette& palette, uint8_t* texels, int texel_pitch)
{
    if (picture.argb) {
        update_colour_table(picture.argb_colours, palette);
        convert_indices(shown.pixels.data(), shown.pitch, frame_columns, frame_rows, picture.argb_colours, texels,
                        texel_pitch);
        return;
    }
    update_screen_colours(picture.colours, palette, picture.layout);
    convert_scaled(shown.pixels.data(), shown.pitch, Rect{0, 0, frame_columns, frame_rows}, picture.colours,
                   picture.same_size, texels, texel_pitch);
}

// SDL's own software renderer by its index: by flags alone SDL would take the driver
// that SDL_RENDER_DRIVER names, whatever it is.
int driver_index(Uint32 flags)
{
    if (!(flags & SDL_RENDERER_SOFTWARE)) return -1;
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && SDL_strcmp(info.name, "software") == 0) return i;
    }
    return -1;
}

} // namespace

bool create_renderer(Uint32 flags)
{
    begin_x_error_trap();
    sdl_renderer = SDL_CreateRenderer(sdl_window, driver_index(flags), flags);
    if (end_x_error_trap() != 0) destroy_renderer();
    return sdl_renderer != nullptr;
}

void destroy_renderer()
{
    destroy_frame_texture();
    if (sdl_renderer) SDL_DestroyRenderer(sdl_renderer);
    sdl_renderer = nullptr;
}

bool create_frame_texture()
{
    if (!sdl_renderer) return false;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    const Uint32 format = texture_format();
    if (!describe(format)) return false;
    picture.texture =
        SDL_CreateTexture(sdl_renderer, format, SDL_TEXTUREACCESS_STREAMING, frame_columns, frame_rows);
    return picture.texture != nullptr;
}

void destroy_frame_texture()
{
    if (picture.texture) SDL_DestroyTexture(picture.texture);
    picture.texture = nullptr;
}

bool frame_texture_exists()
{
    return picture.texture != nullptr;
}

DrawResult present_texture_picture(const Surface& shown, const Palette& palette)
{
    if (!picture.texture || shown.width != frame_columns || shown.height != frame_rows) return draw_failed;
    void* texels = nullptr;
    int texel_pitch = 0;
    if (SDL_LockTexture(picture.texture, nullptr, &texels, &texel_pitch) != 0) return draw_surface_lost;
    convert(shown, palette, static_cast<uint8_t*>(texels), texel_pitch);
    SDL_UnlockTexture(picture.texture);
    present_texture_again();
    return draw_ok;
}

void present_texture_again()
{
    if (!picture.texture) return;
    int width = frame_columns, height = frame_rows;
    SDL_GetRendererOutputSize(sdl_renderer, &width, &height);
    const SDL_Rect target = picture_rect(width, height);
    SDL_SetRenderDrawColor(sdl_renderer, 0, 0, 0, 255);
    SDL_RenderClear(sdl_renderer);
    SDL_RenderCopy(sdl_renderer, picture.texture, nullptr, &target);
    SDL_RenderPresent(sdl_renderer);
}
