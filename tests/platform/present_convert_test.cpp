// The direct presentation draws what SDL's software renderer drew from the 32-bit
// texture before it, pixel for pixel, at every scale and in the screen formats that
// matter; and the changed-area finder sends every pixel that changed.
#include "platform/sdl/pixel_layout_sdl.h"
#include "platform/shared/soft/changed_areas.h"
#include "platform/shared/soft/convert.h"
#include "platform/shared/soft/convert_scaled.h"

#include <SDL.h>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Noise from a fixed seed, so a mismatch shows up at the same pixel on each run. The pitch equals
// the width, which lets the tests below index a pixel as y * frame_columns + x.
struct Frame {
    Surface surface;
    Palette palette{};
    Frame()
    {
        surface.width = frame_columns, surface.height = frame_rows, surface.pitch = frame_columns;
        surface.pixels.resize(static_cast<size_t>(frame_columns) * frame_rows);
        uint32_t seed = 12345;
        for (uint8_t& p : surface.pixels) p = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
        for (int i = 0; i < 256; ++i) {
            seed = seed * 1103515245u + 12345u;
            palette.entries[i] = {uint8_t(seed >> 24), uint8_t(seed >> 16), uint8_t(seed >> 8), 0};
        }
        palette.generation = 1;
    }
};

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr make_screen(int width, int height, Uint32 format)
{
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, width, height, SDL_BITSPERPIXEL(format), format),
                      SDL_FreeSurface);
}

// The picture's place as the presenter computes it.
SDL_Rect picture_at(int width, int height)
{
    // The tighter side decides, so the picture never overhangs the screen. For 1366x768 the ratios
    // are 2.13 and 1.6, which gives a picture of 1024x768 at (171, 0).
    double fit = std::min(double(width) / frame_columns, double(height) / frame_rows);
    // From twice the size up the fraction is dropped: 1920x1080 would fit 2.25 times but is drawn
    // at 2, so 1280x960 at (320, 60). Below 2 the fraction stays, as in 1.25 for 800x600.
    double scale = fit >= 2.0 ? double(int(fit)) : fit;
    int w = int(frame_columns * scale), h = int(frame_rows * scale);
    return {(width - w) / 2, (height - h) / 2, w, h};
}

// What the program showed before: indices to ARGB texels, then SDL's software
// renderer clears the screen and copies the texture scaled into it.
SurfacePtr draw_through_sdl(const Frame& frame, int width, int height, Uint32 format)
{
    SurfacePtr screen = make_screen(width, height, format);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(screen.get());
    // SDL reads this hint when a texture is created, so it has to be set before the next call. A
    // filtering mode would blend neighbouring texels at the fractional scales.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                             frame_columns, frame_rows);
    auto table = std::make_unique<ColourTable>();
    update_colour_table(*table, frame.palette);
    void* texels = nullptr;
    int pitch = 0;
    SDL_LockTexture(texture, nullptr, &texels, &pitch);
    convert_indices(frame.surface.pixels.data(), frame.surface.pitch, frame_columns, frame_rows, *table,
                    static_cast<uint8_t*>(texels), pitch);
    SDL_UnlockTexture(texture);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    const SDL_Rect target = picture_at(width, height);
    SDL_RenderCopy(renderer, texture, nullptr, &target);
    // SDL may only have queued the clear and the copy; presenting carries them out on the surface
    // before anyone reads it.
    SDL_RenderPresent(renderer);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    return screen;
}

PixelLayout layout_of(const SDL_PixelFormat& f)
{
    PixelLayout layout;
    EXPECT_TRUE(layout_of_format(f, layout)) << SDL_GetPixelFormatName(f.format);
    return layout;
}

// `area` is in frame pixels, not screen pixels; the scale map holds where the picture sits and how
// large it is. Screen pixels outside the area's share keep the zero fill.
SurfacePtr draw_directly(const Frame& frame, int width, int height, Uint32 format, const Rect& area)
{
    SurfacePtr screen = make_screen(width, height, format);
    // Matches the renderer's black clear: the conversion writes only the picture, so the bars have
    // to be black beforehand.
    SDL_FillRect(screen.get(), nullptr, 0);
    auto colours = std::make_unique<ScreenColours>();
    auto map = std::make_unique<ScaleMap>();
    update_screen_colours(*colours, frame.palette, layout_of(*screen->format));
    const SDL_Rect at = picture_at(width, height);
    EXPECT_TRUE(build_scale_map(*map, at.x, at.y, at.w, at.h));
    convert_scaled(frame.surface.pixels.data(), frame.surface.pitch, area, *colours, *map,
                   static_cast<uint8_t*>(screen->pixels), screen->pitch);
    return screen;
}

// Screen pixels that differ, ignoring bits outside the colour channels.
int64_t differences(const SDL_Surface& a, const SDL_Surface& b)
{
    // Both surfaces must share one size and format. Alpha is left out because the renderer clears
    // with alpha 255 while the direct path fills with 0, so the bars of an ARGB8888 screen would
    // differ without being visibly different.
    const uint32_t channels = a.format->Rmask | a.format->Gmask | a.format->Bmask;
    int64_t count = 0;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) {
            uint32_t pa = 0, pb = 0;
            // Copies just the bytes a pixel has: two for RGB565, the others staying 0 from the
            // initialisation. Rows are stepped by the pitch, as SDL may pad them.
            std::memcpy(&pa, static_cast<const uint8_t*>(a.pixels) + y * a.pitch + x * a.format->BytesPerPixel,
                        a.format->BytesPerPixel);
            std::memcpy(&pb, static_cast<const uint8_t*>(b.pixels) + y * b.pitch + x * b.format->BytesPerPixel,
                        b.format->BytesPerPixel);
            count += (pa & channels) != (pb & channels);
        }
    return count;
}

} // namespace

// Both paths draw the same noise frame, and a single differing pixel fails the case. By picture_at
// the sizes below give the scales 1, 2, 2, 1.6, 1.25 and 1.6.
TEST(DirectPresentation, DrawsWhatSdlsSoftwareRendererDrew)
{
    const Frame frame;
    struct Screen {
        int width, height;
    };
    // Whole-number scales with and without bars, and stretches by fractions.
    const Screen screens[] = {{640, 480}, {1280, 1024}, {1920, 1080}, {1024, 768}, {800, 600}, {1366, 768}};
    const Uint32 formats[] = {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_RGB565, SDL_PIXELFORMAT_BGR888,
                              SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ARGB2101010};
    for (const Screen& s : screens)
        for (Uint32 format : formats) {
            SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + " " +
                         SDL_GetPixelFormatName(format));
            SurfacePtr expected = draw_through_sdl(frame, s.width, s.height, format);
            SurfacePtr drawn = draw_directly(frame, s.width, s.height, format, {0, 0, frame_columns, frame_rows});
            ASSERT_TRUE(expected && drawn);
            EXPECT_EQ(differences(*expected, *drawn), 0);
        }
}

TEST(DirectPresentation, PartOfTheFrameTouchesOnlyItsOwnScreenPixels)
{
    const Frame frame;
    // Left, top, right, bottom, the last two exclusive. At 2x below the 32-row bar this covers
    // screen columns 66 to 401 and rows 66 to 159.
    const Rect area{33, 17, 201, 64};
    for (Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_RGB565}) {
        SurfacePtr whole = draw_directly(frame, 1280, 1024, format, {0, 0, frame_columns, frame_rows});
        SurfacePtr part = draw_directly(frame, 1280, 1024, format, area);
        // Inside the area's screen rectangle (2x, below a 32-row bar) both agree, outside
        // the part left the cleared screen alone.
        const int bytes = whole->format->BytesPerPixel;
        for (int y = 0; y < 1024; ++y)
            for (int x = 0; x < 1280; ++x) {
                const bool inside = x >= 2 * area.left && x < 2 * area.right && y >= 32 + 2 * area.top &&
                                    y < 32 + 2 * area.bottom;
                uint32_t a = 0, b = 0;
                std::memcpy(&a, static_cast<uint8_t*>(whole->pixels) + y * whole->pitch + x * bytes, bytes);
                std::memcpy(&b, static_cast<uint8_t*>(part->pixels) + y * part->pitch + x * bytes, bytes);
                // All bits are compared here, alpha included, since both surfaces come from
                // draw_directly. FAIL returns from the test, so only the first wrong pixel is
                // reported.
                if (inside ? a != b : b != 0) FAIL() << "pixel " << x << "," << y << " inside=" << inside;
            }
    }
}

// The result of update_screen_colours tells whether a converted screen colour differs, not whether
// the palette was written. The generation is raised before each later call, so that a false answer
// comes from comparing colours and not from an unchanged generation.
TEST(DirectPresentation, ColourChangesAreReported)
{
    Frame frame;
    auto colours = std::make_unique<ScreenColours>();
    // Describes a 565 screen: two bytes a pixel, red, green and blue starting at bits 11, 5 and 0,
    // with 3, 2 and 3 low bits dropped.
    const PixelLayout layout{2, 11, 5, 0, 3, 2, 3, 0};
    EXPECT_TRUE(update_screen_colours(*colours, frame.palette, layout));
    ++frame.palette.generation; // written again with the same colours: nothing to redraw
    EXPECT_FALSE(update_screen_colours(*colours, frame.palette, layout));
    frame.palette.entries[9].green ^= 0x80;
    ++frame.palette.generation;
    EXPECT_TRUE(update_screen_colours(*colours, frame.palette, layout));
    frame.palette.entries[9].blue ^= 0x01; // below what a 565 screen keeps
    ++frame.palette.generation;
    EXPECT_FALSE(update_screen_colours(*colours, frame.palette, layout));
}

// One column short of the frame is refused and the exact frame size is the smallest accepted here,
// at scale 1. Callers have to check the result before they use the map.
TEST(DirectPresentation, TooSmallAWindowHasNoMap)
{
    auto map = std::make_unique<ScaleMap>();
    EXPECT_FALSE(build_scale_map(*map, 0, 0, 639, 480));
    EXPECT_TRUE(build_scale_map(*map, 0, 0, 640, 480));
    EXPECT_EQ(map->scale, 1);
}

namespace {

// Every changed pixel lies in a reported area, and the areas stay inside the frame.
void expect_covered(const std::vector<uint8_t>& before, const Surface& after, const Rect* areas, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        EXPECT_GE(areas[i].left, 0);
        EXPECT_LE(areas[i].right, after.width);
        EXPECT_LT(areas[i].top, areas[i].bottom);
    }
    for (int32_t y = 0; y < after.height; ++y)
        for (int32_t x = 0; x < after.width; ++x) {
            if (before[static_cast<size_t>(y) * after.width + x] == after.pixels[static_cast<size_t>(y) * after.pitch + x])
                continue;
            bool covered = std::any_of(areas, areas + count, [&](const Rect& r) {
                return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            });
            if (!covered) FAIL() << "changed pixel " << x << "," << y << " not sent";
        }
}

} // namespace

// Areas that overlap count twice, so a limit on this sum also limits the distinct pixels sent.
int64_t total_area(const Rect* areas, int32_t count)
{
    int64_t sum = 0;
    for (int32_t i = 0; i < count; ++i) sum += int64_t(areas[i].right - areas[i].left) * (areas[i].bottom - areas[i].top);
    return sum;
}

// Each find_changed_areas call compares with the frame of the call before and then remembers the
// new one, which is why an unchanged repeat yields 0. The changes below pile up in one frame, each
// measured against the state just before it.
TEST(ChangedAreas, SendEveryChangedPixelAndLittleElse)
{
    Frame frame;
    FrameHistory history;
    ASSERT_TRUE(prepare_history(history, frame_columns, frame_rows));
    std::vector<Rect> areas(max_changed_areas);
    // Nothing to compare with: the whole frame.
    ASSERT_EQ(find_changed_areas(history, frame.surface, areas.data()), 1);
    EXPECT_EQ(areas[0].right, frame_columns);
    EXPECT_EQ(areas[0].bottom, frame_rows);
    // The same frame again: nothing.
    EXPECT_EQ(find_changed_areas(history, frame.surface, areas.data()), 0);

    constexpr int32_t tile_area = tile_width * band_rows;
    // The second changed tile lies joined_gap + 1 tiles after the first, so an area joining them
    // spans joined_gap + 2 tiles, both ends included.
    constexpr int32_t near = tile_width * (joined_gap + 1); // joined_gap clean tiles between
    // The two limits are upper bounds: the finder may send fewer areas or pixels, as long as
    // expect_covered finds each changed pixel inside one.
    struct Change {
        const char* what;
        std::vector<std::pair<int32_t, int32_t>> pixels;
        int32_t most_areas;
        int64_t most_pixels;
    };
    const Change changes[] = {
        {"one pixel", {{100, 100}}, 1, tile_area},
        {"the last pixel", {{639, 479}}, 1, tile_area},
        {"two tiles a short gap apart: one area", {{16, 0}, {16 + near, 0}}, 1, tile_area * (joined_gap + 2)},
        {"two tiles far apart: two areas", {{16, 0}, {320, 0}}, 2, 2 * tile_area},
        {"a column through bands far apart", {{5, 0}, {5, 100}, {5, 200}, {5, 300}, {5, 479}}, 5, 5 * tile_area},
        {"a column down adjacent bands: one area", {{5, 10}, {6, 11}, {5, 12}, {7, 13}, {5, 14}, {5, 15}}, 1,
         3 * tile_area},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> before = frame.surface.pixels;
        for (auto [x, y] : c.pixels) frame.surface.pixels[static_cast<size_t>(y) * frame_columns + x] ^= 0x5A;
        const int32_t count = find_changed_areas(history, frame.surface, areas.data());
        EXPECT_GE(count, 1);
        EXPECT_LE(count, c.most_areas);
        expect_covered(before, frame.surface, areas.data(), count);
        EXPECT_LE(total_area(areas.data(), count), c.most_pixels);
    }
    // Noise everywhere: still covered, within the room for areas.
    const std::vector<uint8_t> before = frame.surface.pixels;
    for (size_t i = 0; i < frame.surface.pixels.size(); i += 7) frame.surface.pixels[i] ^= 0xFF;
    const int32_t count = find_changed_areas(history, frame.surface, areas.data());
    EXPECT_LE(count, max_changed_areas);
    expect_covered(before, frame.surface, areas.data(), count);
    // After forgetting, everything again.
    forget_history(history);
    EXPECT_EQ(find_changed_areas(history, frame.surface, areas.data()), 1);
}

// More separate changes than there is room for areas, or changes over most of the
// frame: the whole frame, once.
TEST(ChangedAreas, ManyChangesSendTheWholeFrame)
{
    // Leaves joined_gap + 1 clean tiles between two changed ones, one too many for them to be
    // joined.
    const int32_t step = tile_width * (joined_gap + 2);
    struct Case {
        const char* what;
        int32_t first_column, last_column, every; // changed columns of a band's top row
    };
    const Case cases[] = {
        {"lone tiles, shifted band by band so that no two join", 0, frame_columns, step},
        {"a run over most of each band, shifted band by band", 0, frame_columns * 8 / 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Frame frame;
        FrameHistory history;
        ASSERT_TRUE(prepare_history(history, frame_columns, frame_rows));
        std::vector<Rect> areas(max_changed_areas);
        // The result is ignored, as this call only fills the history. Without it the next call
        // would return the whole frame for want of anything to compare with, and the test would
        // pass without trying its case.
        find_changed_areas(history, frame.surface, areas.data());
        for (int32_t y = 0; y < frame_rows; y += band_rows) {
            // Odd bands move by one tile, so that areas in neighbouring bands cover different
            // columns and cannot merge downwards.
            const int32_t shift = (y / band_rows % 2) * tile_width;
            for (int32_t x = c.first_column + shift; x < std::min(c.last_column + shift, frame_columns); x += c.every)
                frame.surface.pixels[static_cast<size_t>(y) * frame_columns + x] ^= 0x5A;
        }
        ASSERT_EQ(find_changed_areas(history, frame.surface, areas.data()), 1);
        EXPECT_EQ(total_area(areas.data(), 1), int64_t(frame_columns) * frame_rows);
        // The whole-frame answer has to update the history too, or the same frame would be sent
        // again.
        EXPECT_EQ(find_changed_areas(history, frame.surface, areas.data()), 0);
    }
    // The first case has more areas than room, the second fewer but most of the frame.
    static_assert(frame_rows / band_rows * (frame_columns / (tile_width * (joined_gap + 2))) > max_changed_areas);
    // One run per band makes at most frame_rows / band_rows areas, which fit. The second case
    // therefore reaches the whole frame through its share of changed pixels, 80 percent against
    // mostly_changed, and not through lack of room.
    static_assert(frame_rows / band_rows < max_changed_areas && 80 > mostly_changed);
}

// New colours: the pixels of the entries whose colour changed are sent, however their
// indices stayed; those of the other entries are not.
TEST(ChangedAreas, RecolouredEntriesMarkTheirPixels)
{
    Frame frame;
    std::fill(frame.surface.pixels.begin(), frame.surface.pixels.end(), uint8_t{0});
    for (int32_t y = 100; y < 105; ++y)
        for (int32_t x = 200; x < 211; ++x) frame.surface.pixels[static_cast<size_t>(y) * frame_columns + x] = 7;
    FrameHistory history;
    ASSERT_TRUE(prepare_history(history, frame_columns, frame_rows));
    std::vector<Rect> areas(max_changed_areas);
    find_changed_areas(history, frame.surface, areas.data());
    // The indices stay the same in this test, so comparing the frame with itself would find no
    // change. Against zeros the 11 x 5 = 55 pixels of entry 7 count as changed and must be
    // covered.
    const std::vector<uint8_t> square_before(frame.surface.pixels.size(), 0); // as if the square was new
    bool recoloured[256] = {};
    recoloured[3] = true; // an entry no pixel uses
    EXPECT_EQ(find_changed_areas(history, frame.surface, areas.data(), recoloured), 0);
    recoloured[7] = true;
    const int32_t count = find_changed_areas(history, frame.surface, areas.data(), recoloured);
    expect_covered(square_before, frame.surface, areas.data(), count);
    // Leaves room for rounding the square's edges out to whole tiles and bands, which adds less
    // than one of them on each side.
    EXPECT_LE(total_area(areas.data(), count), int64_t(11 + 2 * tile_width) * (5 + 2 * band_rows));
    recoloured[0] = true; // the background too: everything
    // The inner call fills the areas before total_area reads them, since arguments are evaluated
    // before the function body runs.
    EXPECT_EQ(total_area(areas.data(), find_changed_areas(history, frame.surface, areas.data(), recoloured)),
              int64_t(frame_columns) * frame_rows);
}
