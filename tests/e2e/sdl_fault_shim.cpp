// Preloaded into the real program (LD_PRELOAD) by the presentation checks: it provokes,
// through SDL's own API, what a desktop rarely does on demand, and reports what each
// frame sent, so the shipped program carries no switch for either. Settings:
//   FAULT_SHIM_RESET_AT=N[:targets]  after frame N, SDL_RENDER_DEVICE_RESET (or
//                                    SDL_RENDER_TARGETS_RESET) goes into SDL's queue
//   FAULT_SHIM_SEND_FAILS_AT=N       frame N's send fails: the texture cannot be
//                                    locked, or the window's pixels cannot be updated
//   FAULT_SHIM_DIGESTS=1             "frame N DIGEST" on standard error per frame shown
// A frame is one locked texture, or one request for the window's surface after the
// first, which only opens the window path. A frame on the window path that changed
// nothing sends nothing: the screen, and so its digest, stays the last one sent.
#include <SDL.h>
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using GetWindowSurface = SDL_Surface* (*)(SDL_Window*);
using UpdateWindowSurface = int (*)(SDL_Window*);
using UpdateWindowSurfaceRects = int (*)(SDL_Window*, const SDL_Rect*, int);
using LockTexture = int (*)(SDL_Texture*, const SDL_Rect*, void**, int*);
using UnlockTexture = void (*)(SDL_Texture*);

struct RealSdl {
    GetWindowSurface get_window_surface = nullptr;
    UpdateWindowSurface update_window_surface = nullptr;
    UpdateWindowSurfaceRects update_window_surface_rects = nullptr;
    LockTexture lock_texture = nullptr;
    UnlockTexture unlock_texture = nullptr;
};

struct FaultShim {
    bool started = false;
    long reset_at = -1;
    Uint32 reset_event = SDL_RENDER_DEVICE_RESET;
    long fail_at = -1;
    bool fail_done = false;
    bool digests = false;
    long frame = 0;            // frames begun
    bool frame_open = false;   // begun, not yet ended
    bool window_opened = false;
    uint64_t last_window_digest = 0;
    bool window_shown = false; // a window frame was sent since the path opened
    void* locked_texels = nullptr;
    int locked_pitch = 0;
    RealSdl real;
};

FaultShim shim;

long frame_number(const char* text)
{
    if (!text || !*text) return -1;
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    return end != text && n > 0 ? n : -1;
}

template <typename Function> Function next_definition(const char* name)
{
    void* found = dlsym(RTLD_NEXT, name);
    if (!found) {
        std::fprintf(stderr, "sdl_fault_shim: no %s after the shim\n", name);
        std::abort();
    }
    return reinterpret_cast<Function>(found);
}

void start()
{
    if (shim.started) return;
    shim.started = true;
    const char* reset = std::getenv("FAULT_SHIM_RESET_AT");
    shim.reset_at = frame_number(reset);
    if (reset && std::strstr(reset, ":targets")) shim.reset_event = SDL_RENDER_TARGETS_RESET;
    shim.fail_at = frame_number(std::getenv("FAULT_SHIM_SEND_FAILS_AT"));
    const char* digests = std::getenv("FAULT_SHIM_DIGESTS");
    shim.digests = digests && std::strcmp(digests, "1") == 0;
    shim.real.get_window_surface = next_definition<GetWindowSurface>("SDL_GetWindowSurface");
    shim.real.update_window_surface = next_definition<UpdateWindowSurface>("SDL_UpdateWindowSurface");
    shim.real.update_window_surface_rects =
        next_definition<UpdateWindowSurfaceRects>("SDL_UpdateWindowSurfaceRects");
    shim.real.lock_texture = next_definition<LockTexture>("SDL_LockTexture");
    shim.real.unlock_texture = next_definition<UnlockTexture>("SDL_UnlockTexture");
}

// 64-bit FNV-1a over the rows' bytes, eight at a time where they allow.
uint64_t digest_rows(const void* pixels, int pitch, int row_bytes, int rows)
{
    uint64_t hash = 14695981039346656037ull;
    const auto* row = static_cast<const unsigned char*>(pixels);
    for (int y = 0; y < rows; ++y, row += pitch) {
        int x = 0;
        for (; x + 8 <= row_bytes; x += 8) {
            uint64_t word;
            std::memcpy(&word, row + x, sizeof word);
            hash = (hash ^ word) * 1099511628211ull;
        }
        for (; x < row_bytes; ++x) hash = (hash ^ row[x]) * 1099511628211ull;
    }
    return hash;
}

uint64_t surface_digest(const SDL_Surface* surface)
{
    return digest_rows(surface->pixels, surface->pitch, surface->w * surface->format->BytesPerPixel, surface->h);
}

void begin_frame()
{
    ++shim.frame;
    shim.frame_open = true;
}

void push_reset()
{
    SDL_Event event;
    SDL_zero(event);
    event.type = shim.reset_event;
    SDL_PushEvent(&event);
}

void end_frame(bool shown, uint64_t digest)
{
    if (!shim.frame_open) return;
    shim.frame_open = false;
    if (shown && shim.digests)
        std::fprintf(stderr, "frame %ld %016llx\n", shim.frame, static_cast<unsigned long long>(digest));
    if (shim.frame == shim.reset_at) push_reset();
}

// The send of the fail frame, or the first one after it where that frame sent nothing.
bool send_fails()
{
    if (shim.fail_done || shim.fail_at < 0 || shim.frame < shim.fail_at) return false;
    shim.fail_done = true;
    SDL_SetError("sdl_fault_shim: send of frame %ld fails", shim.frame);
    return true;
}

int window_sent(SDL_Window* window, int result)
{
    SDL_Surface* surface = result == 0 ? shim.real.get_window_surface(window) : nullptr;
    if (surface) {
        shim.last_window_digest = surface_digest(surface);
        shim.window_shown = true;
    }
    end_frame(surface != nullptr, shim.last_window_digest);
    return result;
}

} // namespace

extern "C" {

SDL_Surface* SDL_GetWindowSurface(SDL_Window* window)
{
    start();
    if (!shim.window_opened) {
        shim.window_opened = true;
        return shim.real.get_window_surface(window);
    }
    end_frame(shim.window_shown, shim.last_window_digest); // it sent nothing
    begin_frame();
    return shim.real.get_window_surface(window);
}

int SDL_UpdateWindowSurface(SDL_Window* window)
{
    start();
    if (send_fails()) return window_sent(window, -1);
    return window_sent(window, shim.real.update_window_surface(window));
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count)
{
    start();
    if (send_fails()) return window_sent(window, -1);
    return window_sent(window, shim.real.update_window_surface_rects(window, rects, count));
}

int SDL_LockTexture(SDL_Texture* texture, const SDL_Rect* rect, void** pixels, int* pitch)
{
    start();
    end_frame(false, 0);
    begin_frame();
    if (send_fails()) {
        end_frame(false, 0);
        return -1;
    }
    const int result = shim.real.lock_texture(texture, rect, pixels, pitch);
    if (result != 0) {
        end_frame(false, 0);
        return result;
    }
    shim.locked_texels = *pixels;
    shim.locked_pitch = *pitch;
    return result;
}

void SDL_UnlockTexture(SDL_Texture* texture)
{
    start();
    Uint32 format = 0;
    int width = 0, height = 0;
    const bool known = shim.locked_texels && SDL_QueryTexture(texture, &format, nullptr, &width, &height) == 0;
    const uint64_t digest =
        known ? digest_rows(shim.locked_texels, shim.locked_pitch, width * SDL_BYTESPERPIXEL(format), height) : 0;
    shim.real.unlock_texture(texture);
    shim.locked_texels = nullptr;
    end_frame(known, digest);
}

} // extern "C"
