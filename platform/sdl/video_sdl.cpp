// Presentation on SDL: the 8-bit frame goes through a 256-entry colour table into a
// streaming texture, scaled to fill the screen with its 4:3 shape and sharp pixels.
// The present waits for the display refresh; where it cannot, a pacer sleeps so that
// no more than one frame is shown per refresh period.
#include "platform/i_video.h"
#include "platform/sdl/sdl_state.h"

#include <algorithm>
#include <chrono>
#include <thread>

SDL_Renderer* sdl_renderer = nullptr;

namespace {

constexpr int frame_width = 640;
constexpr int frame_height = 480;

SDL_Texture* frame_texture = nullptr;
uint32_t colour_table[256];
const Palette* table_palette = nullptr;
uint32_t table_generation = 0;

using Clock = std::chrono::steady_clock;
Clock::duration refresh_period = std::chrono::microseconds(16667);
Clock::time_point last_present{};

void rebuild_colour_table(const Palette& palette)
{
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry& e = palette.entries[i];
        colour_table[i] = 0xFF000000u | (uint32_t(e.red) << 16) | (uint32_t(e.green) << 8) | e.blue;
    }
    table_palette = &palette;
    table_generation = palette.generation;
}

void convert_frame(const Surface& shown, uint8_t* texels, int texel_pitch)
{
    for (int y = 0; y < frame_height; ++y) {
        const uint8_t* from = &shown.pixels[static_cast<size_t>(y) * shown.pitch];
        auto* to = reinterpret_cast<uint32_t*>(texels + static_cast<size_t>(y) * texel_pitch);
        for (int x = 0; x < frame_width; ++x) to[x] = colour_table[from[x]];
    }
}

// As large as fits with the 4:3 shape kept; a whole-number factor when one of 2 or
// more fits, so that every pixel is the same size.
SDL_Rect picture_rect()
{
    int width = frame_width, height = frame_height;
    SDL_GetRendererOutputSize(sdl_renderer, &width, &height);
    double fit = std::min(double(width) / frame_width, double(height) / frame_height);
    double scale = fit >= 2.0 ? double(int(fit)) : fit;
    int w = int(frame_width * scale), h = int(frame_height * scale);
    return {(width - w) / 2, (height - h) / 2, w, h};
}

void read_refresh_rate()
{
    SDL_DisplayMode mode;
    int hz = 60;
    if (SDL_GetWindowDisplayMode(sdl_window, &mode) == 0 && mode.refresh_rate > 0) hz = mode.refresh_rate;
    refresh_period = std::chrono::nanoseconds(1'000'000'000 / hz);
}

// Sleeps (never spins) until one refresh period has passed since the last present.
void pace()
{
    Clock::time_point due = last_present + refresh_period;
    Clock::time_point now = Clock::now();
    if (now < due) {
        std::this_thread::sleep_until(due);
        now = Clock::now();
    }
    last_present = now;
}

bool create_device()
{
    sdl_renderer = SDL_CreateRenderer(sdl_window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!sdl_renderer) sdl_renderer = SDL_CreateRenderer(sdl_window, -1, SDL_RENDERER_SOFTWARE);
    return sdl_renderer != nullptr;
}

bool take_screen()
{
    if (SDL_SetWindowFullscreen(sdl_window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return false;
    SDL_RaiseWindow(sdl_window);
    read_refresh_rate();
    return true;
}

bool create_frame_texture()
{
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    frame_texture = SDL_CreateTexture(sdl_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      frame_width, frame_height);
    return frame_texture != nullptr;
}

} // namespace

DrawResult i_video_step(VideoStep step)
{
    if (!sdl_window) return draw_failed;
    bool done = false;
    SDL_RendererInfo info;
    switch (step) {
    case video_step_device: done = create_device(); break;
    case video_step_interface: done = sdl_renderer && SDL_GetRendererInfo(sdl_renderer, &info) == 0; break;
    case video_step_exclusive: done = take_screen(); break;
    case video_step_mode: done = create_frame_texture(); break;
    }
    return done ? draw_ok : draw_failed;
}

DrawResult i_video_present(const Surface& shown, const Palette& palette)
{
    if (!frame_texture || shown.width != frame_width || shown.height != frame_height) return draw_failed;
    if (table_palette != &palette || table_generation != palette.generation) rebuild_colour_table(palette);
    void* texels = nullptr;
    int texel_pitch = 0;
    if (SDL_LockTexture(frame_texture, nullptr, &texels, &texel_pitch) != 0) return draw_failed;
    convert_frame(shown, static_cast<uint8_t*>(texels), texel_pitch);
    SDL_UnlockTexture(frame_texture);
    SDL_Rect target = picture_rect();
    SDL_SetRenderDrawColor(sdl_renderer, 0, 0, 0, 255);
    SDL_RenderClear(sdl_renderer);
    SDL_RenderCopy(sdl_renderer, frame_texture, nullptr, &target);
    SDL_RenderPresent(sdl_renderer);
    pace();
    return draw_ok;
}

void i_video_release()
{
    if (frame_texture) SDL_DestroyTexture(frame_texture);
    frame_texture = nullptr;
    if (sdl_renderer) SDL_DestroyRenderer(sdl_renderer);
    sdl_renderer = nullptr;
    table_palette = nullptr;
    if (sdl_window) {
        // The display goes back to the desktop: nothing of the intro stays on screen.
        SDL_SetWindowFullscreen(sdl_window, 0);
        SDL_HideWindow(sdl_window);
    }
}
