// The ring image: concentric ellipses twice as wide as high around (320, 240),
// white (index 0) on black (index 1). Measured by the vertical half-axis b, a
// pixel lies at b = sqrt((dx / 2)^2 + dy^2); a band covers 2 either side of its
// centre value, so it is 5 rows thick on the vertical and 9 columns on the
// horizontal centre line. The band edges are taken half a pixel out, compared in
// integers on (2b)^2, so that no ring grows a lone pixel where it crosses the
// centre lines; the inner edge also spares the rows next to the horizontal
// centre line, which would otherwise bite a notch into the gap there.
#include "tools/images/pictures.h"

namespace {

constexpr int centre_x = 320;
constexpr int centre_y = 240;
constexpr int band_half_width = 2;
enum RingColour : uint8_t { white, black }; // the order of the picture's colour table

bool in_band(int scaled_distance, int centre_b)
{
    int inner = 2 * (centre_b - band_half_width) - 1;
    int outer = 2 * (centre_b + band_half_width) + 1;
    return scaled_distance > inner * inner + 4 && scaled_distance < outer * outer;
}

bool is_ring_pixel(int dx, int dy)
{
    int scaled_distance = dx * dx + 4 * dy * dy; // (2b)^2
    int centre_edge = 2 * band_half_width + 1;
    if (scaled_distance < centre_edge * centre_edge) return true;
    for (int k = 1; k <= 13; ++k)
        if (in_band(scaled_distance, 12 * k - 4)) return true;
    // Beyond the picture's half-height only corners and top and bottom show them.
    for (int b = 168; b <= 320; b += 16)
        if (in_band(scaled_distance, b)) return true;
    return false;
}

} // namespace

Picture draw_rings()
{
    Picture picture = make_picture("CIRCLE", 640, 480, 1, {{255, 255, 255}, {0, 0, 0}});
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            set_pixel(picture, x, y, is_ring_pixel(x - centre_x, y - centre_y) ? white : black);
    return picture;
}
