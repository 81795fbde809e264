// Presentation on the page: the 8-bit frame goes through a 256-entry colour table
// into RGBA pixels, which become the canvas's 640x480 backing store; the page's
// style scales it with its 4:3 shape and sharp pixels. Each present waits for the
// display refresh, and the picture stays there as long as the 60 Hz frame clock says.
#include "platform/i_video.h"
#include "platform/web/frame_clock_web.h"
#include "platform/web/web_canvas.h"
#include "platform/web/web_state.h"

#include <emscripten.h>

#include <cstdint>

namespace {

constexpr int32_t frame_width = 640;
constexpr int32_t frame_height = 480;

struct CanvasFrame {
    uint32_t colours[256] = {};    // RGBA in memory order
    const Palette* palette = nullptr;
    uint32_t generation = 0;
    uint32_t rgba[frame_width * frame_height] = {};
    bool ready = false;
    WebFrameClock clock;
};

CanvasFrame canvas;

EM_JS(int, web_open_canvas, (int width, int height), {
    const element = document.getElementById('canvas');
    if (!element) return 0;
    element.width = width;
    element.height = height;
    const context = element.getContext('2d', {alpha: false});
    if (!context) return 0;
    Module['marivaneCanvas'] = {context: context, image: null, pixels: 0};
    return 1;
});

// The image is a view of the program's memory, made once: the memory never grows.
EM_JS(void, web_put_pixels, (const uint32_t* pixels, int width, int height), {
    const canvas = Module['marivaneCanvas'];
    if (!canvas) return;
    if (!canvas.image || canvas.pixels !== pixels || canvas.image.data.buffer !== HEAPU8.buffer) {
        canvas.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height);
        canvas.pixels = pixels;
    }
    canvas.context.putImageData(canvas.image, 0, 0);
});

EM_JS(void, web_clear_canvas, (), {
    const canvas = Module['marivaneCanvas'];
    if (!canvas) return;
    canvas.context.fillStyle = '#000';
    canvas.context.fillRect(0, 0, canvas.context.canvas.width, canvas.context.canvas.height);
});

// The timestamp of the next display refresh; the page gets none while it is hidden.
EM_ASYNC_JS(double, web_next_refresh, (), {
    return await new Promise(resolve => requestAnimationFrame(resolve));
});

uint32_t rgba_of(const PaletteEntry& entry)
{
    return 0xFF000000u | (uint32_t(entry.blue) << 16) | (uint32_t(entry.green) << 8) | entry.red;
}

void update_colours(const Palette& palette)
{
    if (canvas.palette == &palette && canvas.generation == palette.generation) return;
    for (int i = 0; i < 256; ++i) canvas.colours[i] = rgba_of(palette.entries[i]);
    canvas.palette = &palette;
    canvas.generation = palette.generation;
}

void convert(const Surface& shown)
{
    for (int32_t y = 0; y < frame_height; ++y) {
        const uint8_t* from = shown.pixels.data() + static_cast<size_t>(y) * shown.pitch;
        uint32_t* to = canvas.rgba + static_cast<size_t>(y) * frame_width;
        for (int32_t x = 0; x < frame_width; ++x) to[x] = canvas.colours[from[x]];
    }
}

bool fits(const Surface& shown)
{
    return shown.width == frame_width && shown.height == frame_height && shown.pitch >= frame_width &&
           shown.pixels.size() >= static_cast<size_t>(shown.pitch) * frame_height;
}

// The first refreshes measure the display; then the frame goes on the next one
// and stays there for as many refreshes as the 60 Hz clock wants.
void show_on_next_refresh()
{
    while (!canvas.clock.display_known) web_frame_clock_measure(canvas.clock, web_next_refresh());
    const double refresh_ms = web_next_refresh();
    web_put_pixels(canvas.rgba, frame_width, frame_height);
    bool holding = web_frame_clock_holds(canvas.clock, refresh_ms, true);
    // Held: each further refresh shows the same picture once more.
    while (holding) holding = web_frame_clock_holds(canvas.clock, web_next_refresh(), false);
}

} // namespace

DrawResult i_video_step(VideoStep step)
{
    switch (step) {
    case video_step_device: return web_open_canvas(frame_width, frame_height) ? draw_ok : draw_failed;
    case video_step_interface: return draw_ok;
    // The page cannot take the screen; the canvas fills the browser's window instead.
    case video_step_exclusive: return draw_ok;
    case video_step_mode:
        canvas.ready = true;
        canvas.clock = WebFrameClock{};
        return draw_ok;
    }
    return draw_failed;
}

DrawResult i_video_present(const Surface& shown, const Palette& palette)
{
    if (!canvas.ready || !fits(shown)) return draw_failed;
    update_colours(palette);
    convert(shown);
    show_on_next_refresh();
    ++web_clock.presents;
    return draw_ok;
}

void i_video_release()
{
    if (canvas.ready) web_clear_canvas();
    canvas.ready = false;
    canvas.palette = nullptr;
}

bool web_canvas_show(const Surface& shown, const Palette& palette)
{
    if (!fits(shown) || !web_open_canvas(frame_width, frame_height)) return false;
    update_colours(palette);
    convert(shown);
    web_put_pixels(canvas.rgba, frame_width, frame_height);
    canvas.palette = nullptr;
    return true;
}
