#include "platform/sdl/present_probe_sdl.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct PresentProbe {
    bool active = false;
    long frame = 0; // presents so far, shown or not
    long reset_at = -1;
    Uint32 reset_event = SDL_RENDER_DEVICE_RESET;
    long fail_at = -1;
    bool digests = false;
};

PresentProbe probe;

long frame_number(const char* text)
{
    if (!text || !*text) return -1;
    char* end = nullptr;
    long n = std::strtol(text, &end, 10);
    return end != text && n > 0 ? n : -1;
}

uint64_t digest(const Surface& shown, const Palette& palette)
{
    uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](uint8_t byte) { hash = (hash ^ byte) * 1099511628211ull; };
    for (int32_t y = 0; y < shown.height; ++y)
        for (int32_t x = 0; x < shown.width; ++x) mix(shown.pixels[static_cast<size_t>(y) * shown.pitch + x]);
    for (const PaletteEntry& e : palette.entries) mix(e.red), mix(e.green), mix(e.blue);
    return hash;
}

} // namespace

void start_present_probe()
{
    const char* reset = SDL_getenv("MARIVANE_TEST_DEVICE_RESET_AT");
    probe.reset_at = frame_number(reset);
    if (reset && std::strstr(reset, ":targets")) probe.reset_event = SDL_RENDER_TARGETS_RESET;
    probe.fail_at = frame_number(SDL_getenv("MARIVANE_TEST_PRESENT_FAILS_AT"));
    const char* digests = SDL_getenv("MARIVANE_TEST_PRESENT_DIGESTS");
    probe.digests = digests && *digests == '1';
    probe.active = probe.reset_at > 0 || probe.fail_at > 0 || probe.digests;
}

bool probe_before_present()
{
    if (!probe.active) return false;
    return ++probe.frame == probe.fail_at;
}

void probe_after_present(const Surface& shown, const Palette& palette, bool shown_ok)
{
    if (!probe.active) return;
    if (shown_ok && probe.digests)
        std::fprintf(stderr, "frame %ld %016llx\n", probe.frame,
                     static_cast<unsigned long long>(digest(shown, palette)));
    if (probe.frame == probe.reset_at) {
        SDL_Event event;
        SDL_zero(event);
        event.type = probe.reset_event;
        SDL_PushEvent(&event);
    }
}
