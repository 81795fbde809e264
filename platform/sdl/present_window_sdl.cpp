#include "platform/sdl/present_window_sdl.h"
#include "platform/sdl/convert_worker_sdl.h"
#include "platform/sdl/own_pixels.h"
#include "platform/sdl/pixel_layout_sdl.h"
#include "platform/sdl/sdl_state.h"
#include "platform/shared/soft/changed_areas.h"
#include "platform/shared/soft/convert_scaled.h"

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
    bool own_pixels = false; // SDL has no surface for the screen: the pixels are ours
};

WindowPicture picture;
// Pictures this wide (3840 columns and more) are sent whole in bands, the next
// converted while the server copies the one before.
constexpr int32_t large_picture_columns = 3840;
constexpr int32_t picture_bands = 8;
// Marks a window surface as one whose bars are cleared and whose maps are made: SDL
// makes a new surface, with this unset, whenever the window's size changes.
int adopted_marker;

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
    if (!layout_of_format(*surface->format, picture.layout)) return draw_failed;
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

// The window's own surface, else (a screen format SDL draws none for) ours.
SDL_Surface* window_surface()
{
    return picture.own_pixels ? x_pixels_surface() : SDL_GetWindowSurface(sdl_window);
}

int send_rects(const SDL_Rect* rects, int32_t count)
{
    if (count == 0) return 0;
    return picture.own_pixels ? send_x_pixels(rects, count) : SDL_UpdateWindowSurfaceRects(sdl_window, rects, count);
}

// The bars and the picture after a new surface, else the parts that changed.
int send(int32_t count)
{
    if (picture.bars_due) {
        picture.bars_due = false;
        const SDL_Rect whole{0, 0, picture.surface->w, picture.surface->h};
        return send_rects(&whole, 1);
    }
    return send_rects(picture.updates, count);
}

SDL_Rect on_screen(const Rect& area)
{
    const ScaleMap& map = picture.map;
    return {map.first_column[area.left], map.first_row[area.top],
            map.first_column[area.right] - map.first_column[area.left],
            map.first_row[area.bottom] - map.first_row[area.top]};
}

// A whole frame of a large picture (a fade on a large screen): converting and copying
// it cost about the same, and in bands the two overlap.
bool whole_in_bands(int32_t count)
{
    const Rect& area = picture.changed[0];
    return count == 1 && !picture.bars_due && area.right - area.left == frame_columns &&
           area.bottom - area.top == frame_rows && picture.map.first_column[frame_columns] -
           picture.map.first_column[0] >= large_picture_columns && start_convert_worker();
}

ConvertJob band_job(const Surface& shown, SDL_Surface& surface, int32_t band)
{
    const int32_t rows = frame_rows / picture_bands;
    return {shown.pixels.data(), shown.pitch, Rect{0, band * rows, frame_columns, (band + 1) * rows},
            &picture.colours, &picture.map, static_cast<uint8_t*>(surface.pixels), surface.pitch};
}

int send_in_bands(const Surface& shown, SDL_Surface& surface)
{
    convert_elsewhere(band_job(shown, surface, 0));
    wait_for_conversion();
    int result = 0;
    for (int32_t band = 0; band < picture_bands; ++band) {
        if (band + 1 < picture_bands) convert_elsewhere(band_job(shown, surface, band + 1));
        const SDL_Rect update = on_screen(band_job(shown, surface, band).area);
        if (result == 0) result = send_rects(&update, 1);
        wait_for_conversion();
    }
    return result;
}

int convert_and_send(const Surface& shown, SDL_Surface& surface, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        convert_scaled(shown.pixels.data(), shown.pitch, picture.changed[i], picture.colours, picture.map,
                       static_cast<uint8_t*>(surface.pixels), surface.pitch);
        picture.updates[i] = on_screen(picture.changed[i]);
    }
    return send(count);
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
    picture.own_pixels = false;
    SDL_Surface* surface = SDL_GetWindowSurface(sdl_window);
    if (!surface && open_x_pixels()) {
        picture.own_pixels = true;
        surface = x_pixels_surface();
    }
    if (!surface || adopt(surface) == draw_failed) {
        close_x_pixels();
        return false;
    }
    SDL_AddEventWatch(watch_exposure, nullptr);
    picture.open = true;
    return true;
}

DrawResult present_window_picture(const Surface& shown, const Palette& palette)
{
    if (shown.width != frame_columns || shown.height != frame_rows) return draw_failed;
    SDL_Surface* surface = window_surface();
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
    const int sent = whole_in_bands(count) ? send_in_bands(shown, *surface) : convert_and_send(shown, *surface, count);
    if (sent != 0) {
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
    stop_convert_worker();
    if (picture.own_pixels) close_x_pixels();
    picture.own_pixels = false;
}

bool window_picture_open()
{
    return picture.open;
}
