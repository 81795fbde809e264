// The logo: "MARIVANE" in bevelled chrome-blue block letters with a dark drop
// shadow, drawn lying down and stood on end so that it reads from bottom to top.
// Its colour table also becomes the screen palette, so every pixel uses a table
// entry as it stands: the ramp 16..199 for the metal (never 64 or 128, which the
// screen shows as greens), 2 for the rim, 6 for the shadow, 0 for the glints.
#include "tools/images/logo_letters.h"
#include "tools/images/pictures.h"

#include <cmath>

namespace {

constexpr int logo_width = 96;
constexpr int logo_height = 472;
constexpr int line_length = logo_height; // the lettering lies along the logo's height
constexpr double letter_gap = 6;
constexpr double line_left = 4;
constexpr double line_top = 3;
constexpr double shadow_offset = 5;

constexpr uint8_t glint_index = 0;
constexpr uint8_t rim_index = 2;
constexpr uint8_t shadow_index = 6;
constexpr int ramp_first = 16;
constexpr int ramp_last = 199;
constexpr uint8_t key_index = 200;
constexpr uint8_t no_sparkle = 255; // not a table entry of the logo

struct RampStop {
    int index;
    Rgb colour;
};

// Dark navy through the scene blue (entry 13 exactly) and a deep royal blue up
// to a pale violet blue; each stretch has one channel that changes every step,
// so no two entries are equal.
constexpr RampStop ramp_stops[] = {
    {1, {4, 3, 24}},       {13, {15, 10, 100}},  {60, {20, 34, 150}},
    {115, {40, 86, 212}},  {165, {96, 118, 232}}, {199, {144, 139, 210}},
};

uint8_t blend(int from, int to, int step, int steps)
{
    return static_cast<uint8_t>((from * (steps - step) + to * step + steps / 2) / steps);
}

std::vector<Rgb> logo_colour_table()
{
    std::vector<Rgb> table(202);
    table[0] = {248, 247, 254};
    for (size_t stop = 0; stop + 1 < std::size(ramp_stops); ++stop) {
        const RampStop& a = ramp_stops[stop];
        const RampStop& b = ramp_stops[stop + 1];
        int steps = b.index - a.index;
        for (int step = 0; step <= steps; ++step)
            table[a.index + step] = {blend(a.colour.red, b.colour.red, step, steps),
                                     blend(a.colour.green, b.colour.green, step, steps),
                                     blend(a.colour.blue, b.colour.blue, step, steps)};
    }
    table[200] = {0, 255, 0};
    table[201] = {0, 0, 0};
    return table;
}

// Brightness 0..1 to a ramp entry, stepping past the two entries the screen
// replaces with greens.
uint8_t ramp_index(double brightness)
{
    double clamped = std::fmin(1.0, std::fmax(0.0, brightness));
    int index = ramp_first + static_cast<int>(std::lround(clamped * (ramp_last - ramp_first)));
    if (index == 64 || index == 128) ++index;
    return static_cast<uint8_t>(index);
}

bool inside_outlines(const LetterShape& letter, Point p)
{
    bool inside = false;
    for (const Outline& outline : letter.outlines) {
        for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
            const Point& a = outline[i];
            const Point& b = outline[j];
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
    }
    return inside;
}

struct EdgeInfo {
    double distance;
    double out_x; // unit vector from the point towards the nearest edge
    double out_y;
};

EdgeInfo nearest_edge(const LetterShape& letter, Point p)
{
    EdgeInfo best{1e9, 0, 0};
    for (const Outline& outline : letter.outlines) {
        for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
            const Point& a = outline[j];
            const Point& b = outline[i];
            double ex = b.x - a.x;
            double ey = b.y - a.y;
            double t = ((p.x - a.x) * ex + (p.y - a.y) * ey) / (ex * ex + ey * ey);
            t = std::fmin(1.0, std::fmax(0.0, t));
            double dx = a.x + t * ex - p.x;
            double dy = a.y + t * ey - p.y;
            double distance = std::sqrt(dx * dx + dy * dy);
            if (distance < best.distance && distance > 0)
                best = {distance, dx / distance, dy / distance};
        }
    }
    return best;
}

const LetterShape* letter_at(const std::vector<LetterShape>& line, Point p)
{
    for (const LetterShape& letter : line)
        if (inside_outlines(letter, p)) return &letter;
    return nullptr;
}

// Polished metal: a bright sky reflection over the upper half, a hard dark
// horizon just below the middle, then the ground glow rising again.
double chrome_brightness(double height_fraction)
{
    double t = height_fraction;
    if (t < 0.50) return 0.32 + 0.66 * (t / 0.50);
    if (t < 0.55) return 0.98 - 0.86 * ((t - 0.50) / 0.05);
    return 0.12 + 0.56 * ((t - 0.55) / 0.45);
}

// Four-pointed sparkles on a few top corners, in the lettering's coordinates.
// They sit on the chamfers of the M, the second A and the E.
constexpr Point sparkles[] = {{5, 5}, {294, 8}, {414, 4}};
constexpr double sparkle_arm = 7;

// Brightness of a sparkle at an offset from its centre, or below 0 where none:
// a white heart, long fading arms along the axes, short ones on the diagonals.
double sparkle_brightness(double dx, double dy)
{
    double ax = std::fabs(dx);
    double ay = std::fabs(dy);
    if (ax == 0 && ay == 0) return 2;
    if (ax == 0 || ay == 0) {
        double along = ax + ay;
        if (along <= 1) return 2;
        return along <= sparkle_arm ? 1.0 - 0.07 * along : -1;
    }
    return (ax == ay && ax <= 2) ? 0.95 - 0.1 * ax : -1;
}

uint8_t sparkle_pixel(double x, double y)
{
    for (const Point& sparkle : sparkles) {
        double brightness = sparkle_brightness(x - sparkle.x, y - sparkle.y);
        if (brightness > 1) return glint_index;
        if (brightness >= 0) return ramp_index(brightness);
    }
    return no_sparkle;
}

uint8_t metal_pixel(const LetterShape& letter, Point p)
{
    EdgeInfo edge = nearest_edge(letter, p);
    if (edge.distance < 1.0) return rim_index;
    double height_fraction = (p.y - line_top) / letter_height;
    if (edge.distance < 4.5) {
        // The bevel faces away from the letter; light falls from the upper left.
        double lit = (-edge.out_x - edge.out_y) / std::sqrt(2.0);
        if (lit > 0.97 && height_fraction < 0.5) return glint_index;
        return ramp_index(0.52 + 0.46 * lit);
    }
    return ramp_index(chrome_brightness(height_fraction));
}

uint8_t lying_pixel(const std::vector<LetterShape>& line, double x, double y)
{
    Point centre{x + 0.5, y + 0.5};
    if (uint8_t sparkle = sparkle_pixel(x - line_left, y - line_top); sparkle != no_sparkle) return sparkle;
    if (const LetterShape* letter = letter_at(line, centre)) return metal_pixel(*letter, centre);
    if (letter_at(line, {centre.x - shadow_offset, centre.y - shadow_offset})) return shadow_index;
    return key_index;
}

std::vector<LetterShape> placed_lettering()
{
    std::vector<LetterShape> line = logo_lettering(letter_gap);
    for (LetterShape& letter : line)
        for (Outline& outline : letter.outlines)
            for (Point& corner : outline) corner = {corner.x + line_left, corner.y + line_top};
    return line;
}

} // namespace

Picture draw_logo()
{
    Picture picture = make_picture("LOGO", logo_width, logo_height, 8, logo_colour_table());
    std::vector<LetterShape> line = placed_lettering();
    // Stood on end, turned a quarter to the left: the line's start is at the bottom.
    for (int y = 0; y < logo_height; ++y)
        for (int x = 0; x < logo_width; ++x)
            set_pixel(picture, x, y, lying_pixel(line, line_length - 1 - y, x));
    return picture;
}
