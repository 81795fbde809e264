// Presentation on SDL: the 8-bit frame goes through a 256-entry colour table into a
// streaming texture, scaled to fill the screen with its 4:3 shape and sharp pixels.
// The frame clock decides, after each present, whether the picture stays for another
// refresh or the next frame follows, and sleeps where the present does not wait.
#include "platform/convert.h"
#include "platform/i_video.h"
#include "platform/sdl/frame_clock_sdl.h"
#include "platform/sdl/sdl_state.h"

#include <algorithm>

SDL_Renderer* sdl_renderer = nullptr;

namespace {

constexpr int frame_width = 640;
constexpr int frame_height = 480;

SDL_Texture* frame_texture = nullptr;
ColourTable colour_table;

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
    frame_clock_watch_display();
}

// OpenGL drawn by the processor (no graphics card, or a virtual X server) costs many
// times more than SDL's own software renderer sending the picture straight to the
// display, so that is taken instead.
bool renders_in_software_gl()
{
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sdl_renderer, &info) != 0 || SDL_strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned gl_renderer = 0x1F01;
    const char* name = get_string ? reinterpret_cast<const char*>(get_string(gl_renderer)) : nullptr;
    return name && (SDL_strstr(name, "llvmpipe") || SDL_strstr(name, "softpipe") || SDL_strstr(name, "swrast"));
}

bool create_device()
{
    sdl_renderer = SDL_CreateRenderer(sdl_window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (sdl_renderer && renders_in_software_gl() && !SDL_GetHint(SDL_HINT_RENDER_DRIVER)) {
        SDL_DestroyRenderer(sdl_renderer);
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        sdl_renderer = nullptr;
    }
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
    update_colour_table(colour_table, palette);
    void* texels = nullptr;
    int texel_pitch = 0;
    if (SDL_LockTexture(frame_texture, nullptr, &texels, &texel_pitch) != 0) return draw_failed;
    convert_indices(shown.pixels.data(), shown.pitch, frame_width, frame_height, colour_table,
                    static_cast<uint8_t*>(texels), texel_pitch);
    SDL_UnlockTexture(frame_texture);
    SDL_Rect target = picture_rect();
    SDL_SetRenderDrawColor(sdl_renderer, 0, 0, 0, 255);
    SDL_RenderClear(sdl_renderer);
    SDL_RenderCopy(sdl_renderer, frame_texture, nullptr, &target);
    SDL_RenderPresent(sdl_renderer);
    // A held frame is presented again, refresh by refresh: a present that waits for the
    // refresh counts refreshes exactly, where a sleep could wake in the wrong one.
    while (frame_clock_holds_frame()) {
        SDL_RenderClear(sdl_renderer);
        SDL_RenderCopy(sdl_renderer, frame_texture, nullptr, &target);
        SDL_RenderPresent(sdl_renderer);
    }
    return draw_ok;
}

void i_video_release()
{
    if (frame_texture) SDL_DestroyTexture(frame_texture);
    frame_texture = nullptr;
    if (sdl_renderer) SDL_DestroyRenderer(sdl_renderer);
    sdl_renderer = nullptr;
    colour_table.palette = nullptr;
    if (sdl_window) {
        // The display goes back to the desktop: nothing of the intro stays on screen.
        SDL_SetWindowFullscreen(sdl_window, 0);
        SDL_HideWindow(sdl_window);
    }
}
