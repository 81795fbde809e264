#include "platform/sdl/present_window_sdl.h"
#include "platform/soft/changed_areas.h"
#include "platform/soft/convert_scaled.h"
#include "platform/sdl/sdl_state.h"

#include <algorithm>
#include <atomic>

namespace {

struct WindowPicture {
    bool open = false;
    SDL_Surface* surface = nullptr; // the window's surface the maps below were made for
    PixelLayout layout;
    ScreenColours colours;
    ScaleMap map;
    FrameHistory history;
    Rect changed[max_changed_areas];
    SDL_Rect updates[max_changed_areas];
    std::atomic<bool> redraw_due{true};
    bool bars_due = true; // the whole window is sent, bars included
};

WindowPicture picture;
// Marks a window surface as one whose bars are cleared and whose maps are made: SDL
// makes a new surface, with this unset, whenever the window's size changes.
int adopted_marker;

bool describe(const SDL_PixelFormat& format, PixelLayout& layout)
{
    if (format.BytesPerPixel != 2 && format.BytesPerPixel != 4) return false;
    if (SDL_ISPIXELFORMAT_INDEXED(format.format) || format.Rmask == 0) return false;
    layout.bytes = format.BytesPerPixel;
    layout.red_shift = format.Rshift, layout.green_shift = format.Gshift, layout.blue_shift = format.Bshift;
    layout.red_loss = format.Rloss, layout.green_loss = format.Gloss, layout.blue_loss = format.Bloss;
    layout.fixed_bits = format.Amask;
    return true;
}

// Covered and uncovered again, the window shows nothing of ours until it is sent again.
int watch_exposure(void*, SDL_Event* event)
{
    if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_EXPOSED)
        picture.redraw_due = true;
    return 0;
}

// A new surface (first use, or the window's size changed): its format, the place of
// the picture, and the bars, which stay black until the size changes again.
DrawResult adopt(SDL_Surface* surface)
{
    if (!describe(*surface->format, picture.layout)) return draw_failed;
    const SDL_Rect at = picture_rect(surface->w, surface->h);
    if (!build_scale_map(picture.map, at.x, at.y, at.w, at.h)) return draw_invalid_rect;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    surface->userdata = &adopted_marker;
    picture.surface = surface;
    picture.redraw_due = true;
    picture.bars_due = true;
    return draw_ok;
}

bool adopted(const SDL_Surface* surface)
{
    return surface->userdata == &adopted_marker && surface == picture.surface;
}

// The bars and the picture after a new surface, else the parts that changed.
int send(int32_t count)
{
    if (picture.bars_due) {
        picture.bars_due = false;
        return SDL_UpdateWindowSurface(sdl_window);
    }
    return count == 0 ? 0 : SDL_UpdateWindowSurfaceRects(sdl_window, picture.updates, count);
}

SDL_Rect on_screen(const Rect& area)
{
    const ScaleMap& map = picture.map;
    return {map.first_column[area.left], map.first_row[area.top],
            map.first_column[area.right] - map.first_column[area.left],
            map.first_row[area.bottom] - map.first_row[area.top]};
}

} // namespace

SDL_Rect picture_rect(int width, int height)
{
    double fit = std::min(double(width) / frame_columns, double(height) / frame_rows);
    double scale = fit >= 2.0 ? double(int(fit)) : fit;
    int w = int(frame_columns * scale), h = int(frame_rows * scale);
    return {(width - w) / 2, (height - h) / 2, w, h};
}

bool open_window_picture()
{
    // SDL would otherwise put an OpenGL renderer behind the window's surface.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!prepare_history(picture.history, frame_columns, frame_rows)) return false;
    picture.surface = nullptr;
    picture.colours = ScreenColours{};
    SDL_Surface* surface = SDL_GetWindowSurface(sdl_window);
    if (!surface || adopt(surface) == draw_failed) return false;
    SDL_AddEventWatch(watch_exposure, nullptr);
    picture.open = true;
    return true;
}

DrawResult present_window_picture(const Surface& shown, const Palette& palette)
{
    if (shown.width != frame_columns || shown.height != frame_rows) return draw_failed;
    SDL_Surface* surface = SDL_GetWindowSurface(sdl_window);
    if (!surface) {
        picture.surface = nullptr;
        return draw_surface_lost;
    }
    if (!adopted(surface)) {
        DrawResult result = adopt(surface);
        if (result == draw_invalid_rect) return result;
        if (result != draw_ok) return draw_surface_lost;
    }
    // New colours (a fade) change only the pixels of the entries they changed.
    const bool recoloured = update_screen_colours(picture.colours, palette, picture.layout);
    if (picture.redraw_due.exchange(false)) forget_history(picture.history);
    const int32_t count = find_changed_areas(picture.history, shown, picture.changed,
                                             recoloured ? picture.colours.recoloured : nullptr);
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    for (int32_t i = 0; i < count; ++i) {
        convert_scaled(shown.pixels.data(), shown.pitch, picture.changed[i], picture.colours, picture.map, pixels,
                       surface->pitch);
        picture.updates[i] = on_screen(picture.changed[i]);
    }
    if (send(count) != 0) {
        redraw_window_picture();
        return draw_surface_lost;
    }
    return draw_ok;
}

void redraw_window_picture()
{
    picture.surface = nullptr; // adopted again: the bars are cleared once more
    picture.redraw_due = true;
}

void close_window_picture()
{
    if (!picture.open) return;
    SDL_DelEventWatch(watch_exposure, nullptr);
    picture.open = false;
    picture.surface = nullptr;
    picture.colours.palette = nullptr;
}

bool window_picture_open()
{
    return picture.open;
}
