#include "tools/images/preview.h"

#include "tools/images/display_colours.h"
#include "tools/images/png_file.h"
#include "tools/images/pictures.h"

#include <algorithm>

namespace {

constexpr int preview_longest_side = 1700;
constexpr int preview_largest_scale = 8;
constexpr int sheet_scale = 2;

struct Canvas {
    int width;
    int height;
    std::vector<uint8_t> rgba;
};

Canvas make_canvas(int width, int height, Rgb ground)
{
    Canvas canvas{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    for (size_t i = 0; i < canvas.rgba.size(); i += 4) {
        canvas.rgba[i] = ground.red;
        canvas.rgba[i + 1] = ground.green;
        canvas.rgba[i + 2] = ground.blue;
        canvas.rgba[i + 3] = 255;
    }
    return canvas;
}

void plot(Canvas& canvas, int x, int y, Rgb colour, uint8_t alpha)
{
    uint8_t* at = &canvas.rgba[(static_cast<size_t>(y) * canvas.width + x) * 4];
    at[0] = colour.red;
    at[1] = colour.green;
    at[2] = colour.blue;
    at[3] = alpha;
}

void plot_block(Canvas& canvas, int x, int y, int scale, Rgb colour)
{
    for (int dy = 0; dy < scale; ++dy)
        for (int dx = 0; dx < scale; ++dx) plot(canvas, x * scale + dx, y * scale + dy, colour, 255);
}

const Picture* find_picture(const std::vector<Picture>& pictures, const std::string& name)
{
    for (const Picture& picture : pictures)
        if (picture.name == name) return &picture;
    return nullptr;
}

// Draws a keyed sprite at (left, top) in sheet pixels, its colours converted the
// way the intro converts them, leaving out the pixels that become the key.
void place_on_sheet(Canvas& sheet, const Picture& picture, const ScreenPalette& palette,
                    const Rgb* key_colour, int left, int top)
{
    std::vector<uint8_t> screen_index(picture.colours.size());
    for (size_t i = 0; i < picture.colours.size(); ++i)
        screen_index[i] = nearest_palette_index(palette.data(), picture.colours[i]);
    int key = key_colour ? nearest_palette_index(palette.data(), *key_colour) : -1;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            uint8_t index = screen_index[pixel_at(picture, x, y)];
            if (index == key) continue;
            plot_block(sheet, left + x, top + y, sheet_scale, entry_colour(palette[index]));
        }
    }
}

} // namespace

bool write_picture_preview(const Picture& picture, const std::string& directory)
{
    int scale = std::clamp(preview_longest_side / std::max(picture.width, picture.height), 1,
                           preview_largest_scale);
    Canvas canvas = make_canvas(picture.width * scale, picture.height * scale, {0, 0, 0});
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            plot_block(canvas, x, y, scale, picture.colours[pixel_at(picture, x, y)]);
    return write_png_rgba(directory + "/" + picture.name + ".png", canvas.width, canvas.height, canvas.rgba);
}

bool write_icon_previews(const std::vector<IconImage>& images, const std::string& directory)
{
    bool written = true;
    for (const IconImage& image : images) {
        Canvas canvas = make_canvas(image.size, image.size, {0, 0, 0});
        for (int y = 0; y < image.size; ++y) {
            for (int x = 0; x < image.size; ++x) {
                size_t at = static_cast<size_t>(y) * image.size + x;
                plot(canvas, x, y, standard_16_colours()[image.colours[at]], image.opaque[at] ? 255 : 0);
            }
        }
        std::string path = directory + "/icon_" + std::to_string(image.size) + ".png";
        written = write_png_rgba(path, canvas.width, canvas.height, canvas.rgba) && written;
    }
    return written;
}

// The sprites on the scene's background, in the colours the screen palette gives
// them: the check that they read well at their real size (shown doubled).
bool write_screen_sheet(const std::vector<Picture>& pictures, const std::string& directory)
{
    const Picture* logo = find_picture(pictures, "LOGO");
    if (!logo) return false;
    ScreenPalette palette = screen_palette_from_logo(*logo);
    Canvas sheet = make_canvas(640 * sheet_scale, 480 * sheet_scale, scene_blue);
    const Rgb green{0, 255, 0};
    const Rgb black{0, 0, 0};
    struct Placement {
        const char* name;
        const Rgb* key;
        int left;
        int top;
    };
    const Placement placements[] = {
        {"LOGO", &green, 0, 4},           {"PFISH", &scene_blue, 130, 20},
        {"PFISHL", &scene_blue, 300, 20}, {"YFISH", &scene_blue, 130, 60},
        {"YFISHL", &scene_blue, 300, 60}, {"TFISH", &scene_blue, 130, 100},
        {"TFISHL", &scene_blue, 300, 100}, {"BUBBLE8", &scene_blue, 460, 40},
        {"BUBBLE16", &scene_blue, 480, 40}, {"BUBBLE32", &scene_blue, 510, 40},
        {"BUBBLE64", &scene_blue, 550, 40}, {"FONT", &black, 130, 170},
        {"SIGNET", nullptr, 608, 466},
    };
    for (const Placement& placement : placements) {
        const Picture* picture = find_picture(pictures, placement.name);
        if (picture) place_on_sheet(sheet, *picture, palette, placement.key, placement.left, placement.top);
    }
    return write_png_rgba(directory + "/screen_sheet.png", sheet.width, sheet.height, sheet.rgba);
}
