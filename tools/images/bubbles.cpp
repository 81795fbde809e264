// The bubbles: a white one-pixel outline filling the square, a white glint with a
// light-blue edge to the upper left, and short light-blue arcs just inside the
// rim, lower right and upper left. Inside and outside stay the key colour.
#include "tools/images/pictures.h"

#include <cmath>

namespace {

// The colours in the order of the picture's colour table.
enum BubbleColour : uint8_t { key, light_blue, white };

struct Disc {
    int size;
    double centre;
    double radius;
};

// What is drawn inside the rim, tuned per size so the small ones stay clean.
struct BubbleStyle {
    int size;
    double glint_distance; // glint centre from the bubble's centre, in radii
    double glint_length;   // half-axis along the rim, in pixels
    double glint_width;    // half-axis across the rim, in pixels
    double edge_width;     // light-blue border around the glint, in pixels
    int arc_depth;         // pixel rings between the outline and the arcs, plus one
};

constexpr BubbleStyle bubble_styles[] = {
    {8, 0.38, 1.2, 0.5, 0.6, 1},
    {16, 0.50, 2.3, 1.0, 1.0, 1},
    {32, 0.52, 4.6, 2.1, 1.0, 2},
    {64, 0.52, 9.5, 4.2, 1.2, 2},
};

const BubbleStyle& style_for(int size)
{
    for (const BubbleStyle& style : bubble_styles)
        if (style.size == size) return style;
    return bubble_styles[3];
}

double distance_from_centre(const Disc& disc, int x, int y)
{
    double dx = x - disc.centre;
    double dy = y - disc.centre;
    return std::sqrt(dx * dx + dy * dy);
}

bool inside(const Disc& disc, int x, int y)
{
    if (x < 0 || y < 0 || x >= disc.size || y >= disc.size) return false;
    return distance_from_centre(disc, x, y) <= disc.radius;
}

bool on_outline(const Disc& disc, int x, int y)
{
    return inside(disc, x, y) && (!inside(disc, x - 1, y) || !inside(disc, x + 1, y) ||
                                  !inside(disc, x, y - 1) || !inside(disc, x, y + 1));
}

bool touches_outline(const Disc& disc, int x, int y)
{
    return on_outline(disc, x - 1, y) || on_outline(disc, x + 1, y) || on_outline(disc, x, y - 1) ||
           on_outline(disc, x, y + 1);
}

// How many pixel steps a pixel lies inside the outline (0 on it), by 4-neighbours.
int depth_inside(const Disc& disc, int x, int y)
{
    for (int depth = 0; depth < disc.size; ++depth) {
        Disc shrunk{disc.size, disc.centre, disc.radius - depth};
        if (on_outline(shrunk, x, y)) return depth;
    }
    return disc.size;
}

// Cosine of the angle between the pixel's direction from the centre and (ux, uy).
double alignment(const Disc& disc, int x, int y, double ux, double uy)
{
    double dx = x - disc.centre;
    double dy = y - disc.centre;
    double length = std::sqrt(dx * dx + dy * dy) * std::sqrt(ux * ux + uy * uy);
    return length > 0 ? (dx * ux + dy * uy) / length : 0;
}

// The glint is an ellipse lying along the rim to the upper left; grow widens it.
bool in_glint(const Disc& disc, const BubbleStyle& style, int x, int y, double grow)
{
    double offset = disc.radius * style.glint_distance / std::sqrt(2.0);
    double gx = x - (disc.centre - offset);
    double gy = y - (disc.centre - offset);
    double along = (gx - gy) / std::sqrt(2.0);
    double across = (gx + gy) / std::sqrt(2.0);
    double length = style.glint_length + grow;
    double width = style.glint_width + grow;
    return (along / length) * (along / length) + (across / width) * (across / width) <= 1.0;
}

bool in_arc(const Disc& disc, const BubbleStyle& style, int x, int y)
{
    if (depth_inside(disc, x, y) != style.arc_depth) return false;
    bool lower_right = alignment(disc, x, y, 1, 1) >= 0.90;
    bool upper_left = alignment(disc, x, y, -1, -0.45) >= 0.985;
    return lower_right || upper_left;
}

BubbleColour bubble_pixel(const Disc& disc, const BubbleStyle& style, int x, int y)
{
    if (on_outline(disc, x, y)) return white;
    if (!inside(disc, x, y)) return key;
    // The glint keeps clear of the rim so that the two never merge into a blob.
    bool beside_rim = touches_outline(disc, x, y);
    if (!beside_rim && in_glint(disc, style, x, y, 0)) return white;
    if (!beside_rim && in_glint(disc, style, x, y, style.edge_width)) return light_blue;
    if (in_arc(disc, style, x, y)) return light_blue;
    return key;
}

} // namespace

Picture draw_bubble(int size)
{
    Picture picture = make_picture("BUBBLE" + std::to_string(size), size, size, 4,
                                   {scene_blue, {140, 199, 234}, {255, 255, 255}, {0, 0, 0}});
    // A quarter pixel less than half the size still touches all four edges but
    // keeps the flat runs at the top, bottom and sides short.
    Disc disc{size, (size - 1) / 2.0, size / 2.0 - 0.25};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) set_pixel(picture, x, y, bubble_pixel(disc, style_for(size), x, y));
    return picture;
}
