// Preloaded into the real program (LD_PRELOAD) by the presentation checks: it provokes,
// through SDL's own API, what a desktop rarely does on demand, and reports what each
// frame sent, so the shipped program carries no switch for either. Settings:
//   FAULT_SHIM_RESET_AT=N[:targets]  after frame N, SDL_RENDER_DEVICE_RESET (or
//                                    SDL_RENDER_TARGETS_RESET) goes into SDL's queue
//   FAULT_SHIM_SEND_FAILS_AT=N       frame N's send fails: the texture cannot be
//                                    locked, or the window's pixels cannot be updated
//   FAULT_SHIM_DIGESTS=1             "frame N DIGEST" on standard error per frame shown
//   FAULT_SHIM_KEYS_AT=N:KEY[,...]   after frame N, the press of KEY (alt+return, f11,
//                                    f12) goes into SDL's queue, as the keyboard's would
// A frame is one locked texture, or one request for the window's surface after the
// first, which only opens the window path. On the window path the digest is of what
// reached the screen: the parts of the window's surface sent so far, kept in a copy, so
// pixels converted but never sent count as missing. A device reset leaves the textures
// made before it unusable, as a lost device does: locking one fails until it is
// destroyed.
#include <SDL.h>
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using GetWindowSurface = SDL_Surface* (*)(SDL_Window*);
using UpdateWindowSurface = int (*)(SDL_Window*);
using UpdateWindowSurfaceRects = int (*)(SDL_Window*, const SDL_Rect*, int);
using LockTexture = int (*)(SDL_Texture*, const SDL_Rect*, void**, int*);
using UnlockTexture = void (*)(SDL_Texture*);
using DestroyTexture = void (*)(SDL_Texture*);

struct RealSdl {
    GetWindowSurface get_window_surface = nullptr;
    UpdateWindowSurface update_window_surface = nullptr;
    UpdateWindowSurfaceRects update_window_surface_rects = nullptr;
    LockTexture lock_texture = nullptr;
    UnlockTexture unlock_texture = nullptr;
    DestroyTexture destroy_texture = nullptr;
};

// The window's pixels as the screen has them: what the updates sent.
struct SentWindow {
    std::vector<unsigned char> pixels;
    int pitch = 0;
    int row_bytes = 0;
    int rows = 0;
};

// A key pressed after a frame.
struct KeyAt {
    long frame = -1;
    SDL_Keycode key = SDLK_UNKNOWN;
    Uint16 mod = KMOD_NONE;
};
constexpr int most_keys = 8;

struct FaultShim {
    bool started = false;
    KeyAt keys[most_keys];
    int key_count = 0;
    long reset_at = -1;
    Uint32 reset_event = SDL_RENDER_DEVICE_RESET;
    long fail_at = -1;
    bool fail_done = false;
    bool digests = false;
    long frame = 0;            // frames begun
    bool frame_open = false;   // begun, not yet ended
    bool window_opened = false;
    SentWindow sent;
    void* locked_texels = nullptr;
    int locked_pitch = 0;
    SDL_Texture* lost_texture = nullptr; // made before a device reset, not yet destroyed
    SDL_Texture* frame_texture = nullptr; // the one last locked: the frame's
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

bool read_key(const char* name, KeyAt& at)
{
    struct Named {
        const char* name;
        SDL_Keycode key;
        Uint16 mod;
    };
    constexpr Named names[] = {{"alt+return", SDLK_RETURN, KMOD_LALT}, {"f11", SDLK_F11, KMOD_NONE},
                               {"f12", SDLK_F12, KMOD_NONE}};
    for (const Named& named : names)
        if (std::strncmp(name, named.name, std::strlen(named.name)) == 0) {
            at.key = named.key;
            at.mod = named.mod;
            return true;
        }
    return false;
}

// "60:alt+return,100:f12"
void read_keys(const char* text)
{
    while (text && *text && shim.key_count < most_keys) {
        char* end = nullptr;
        KeyAt at;
        at.frame = std::strtol(text, &end, 10);
        if (end == text || *end != ':' || !read_key(end + 1, at)) {
            std::fprintf(stderr, "sdl_fault_shim: FAULT_SHIM_KEYS_AT is N:KEY[,N:KEY...], not '%s'\n", text);
            std::abort();
        }
        shim.keys[shim.key_count++] = at;
        text = std::strchr(end, ',');
        if (text) ++text;
    }
}

void push_keys()
{
    for (int i = 0; i < shim.key_count; ++i) {
        if (shim.keys[i].frame != shim.frame) continue;
        SDL_Event event;
        SDL_zero(event);
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = shim.keys[i].key;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(shim.keys[i].key);
        event.key.keysym.mod = shim.keys[i].mod;
        SDL_PushEvent(&event);
    }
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
    read_keys(std::getenv("FAULT_SHIM_KEYS_AT"));
    shim.real.get_window_surface = next_definition<GetWindowSurface>("SDL_GetWindowSurface");
    shim.real.update_window_surface = next_definition<UpdateWindowSurface>("SDL_UpdateWindowSurface");
    shim.real.update_window_surface_rects =
        next_definition<UpdateWindowSurfaceRects>("SDL_UpdateWindowSurfaceRects");
    shim.real.lock_texture = next_definition<LockTexture>("SDL_LockTexture");
    shim.real.unlock_texture = next_definition<UnlockTexture>("SDL_UnlockTexture");
    shim.real.destroy_texture = next_definition<DestroyTexture>("SDL_DestroyTexture");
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

uint64_t sent_digest()
{
    return digest_rows(shim.sent.pixels.data(), shim.sent.pitch, shim.sent.row_bytes, shim.sent.rows);
}

// A surface of another size starts black on the screen, as SDL's new ones do.
void fit_sent(const SDL_Surface* surface)
{
    const int row_bytes = surface->w * surface->format->BytesPerPixel;
    if (shim.sent.pitch == surface->pitch && shim.sent.rows == surface->h && shim.sent.row_bytes == row_bytes)
        return;
    shim.sent.pitch = surface->pitch;
    shim.sent.rows = surface->h;
    shim.sent.row_bytes = row_bytes;
    shim.sent.pixels.assign(static_cast<size_t>(surface->pitch) * surface->h, 0);
}

void copy_sent(const SDL_Surface* surface, const SDL_Rect& area)
{
    SDL_Rect whole{0, 0, surface->w, surface->h}, part;
    if (!SDL_IntersectRect(&area, &whole, &part)) return;
    const int bytes = surface->format->BytesPerPixel;
    for (int y = part.y; y < part.y + part.h; ++y) {
        const size_t at = static_cast<size_t>(y) * surface->pitch + static_cast<size_t>(part.x) * bytes;
        std::memcpy(shim.sent.pixels.data() + at, static_cast<const unsigned char*>(surface->pixels) + at,
                    static_cast<size_t>(part.w) * bytes);
    }
}

void begin_frame()
{
    ++shim.frame;
    shim.frame_open = true;
}

void push_reset()
{
    if (shim.reset_event == SDL_RENDER_DEVICE_RESET) shim.lost_texture = shim.frame_texture;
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
    push_keys();
}

// The send of the fail frame, or the first one after it where that frame sent nothing.
bool send_fails()
{
    if (shim.fail_done || shim.fail_at < 0 || shim.frame < shim.fail_at) return false;
    shim.fail_done = true;
    SDL_SetError("sdl_fault_shim: send of frame %ld fails", shim.frame);
    return true;
}

// After an update of `count` areas (none: the whole window) that returned `result`.
int window_sent(SDL_Window* window, const SDL_Rect* areas, int count, int result)
{
    SDL_Surface* surface = result == 0 ? shim.real.get_window_surface(window) : nullptr;
    if (surface) {
        fit_sent(surface);
        if (count == 0) copy_sent(surface, SDL_Rect{0, 0, surface->w, surface->h});
        for (int i = 0; i < count; ++i) copy_sent(surface, areas[i]);
    }
    end_frame(surface != nullptr, surface ? sent_digest() : 0);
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
    end_frame(shim.sent.rows > 0, sent_digest()); // it sent nothing
    begin_frame();
    return shim.real.get_window_surface(window);
}

int SDL_UpdateWindowSurface(SDL_Window* window)
{
    start();
    if (send_fails()) return window_sent(window, nullptr, 0, -1);
    return window_sent(window, nullptr, 0, shim.real.update_window_surface(window));
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count)
{
    start();
    if (send_fails()) return window_sent(window, rects, count, -1);
    return window_sent(window, rects, count, shim.real.update_window_surface_rects(window, rects, count));
}

int SDL_LockTexture(SDL_Texture* texture, const SDL_Rect* rect, void** pixels, int* pitch)
{
    start();
    end_frame(false, 0);
    begin_frame();
    if (texture == shim.lost_texture) {
        end_frame(false, 0);
        return SDL_SetError("sdl_fault_shim: the texture was lost with the device");
    }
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
    shim.frame_texture = texture;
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

void SDL_DestroyTexture(SDL_Texture* texture)
{
    start();
    if (texture == shim.lost_texture) shim.lost_texture = nullptr;
    if (texture == shim.frame_texture) shim.frame_texture = nullptr;
    shim.real.destroy_texture(texture);
}

} // extern "C"
