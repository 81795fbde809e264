#include "tools/images/fish_strip.h"

#include <cstdio>
#include <cstdlib>

namespace {

// A grid row longer than a frame would spill into the next frame.
void check_fits(const FishArt& art, const Grid& grid)
{
    bool fits = static_cast<int>(grid.size()) <= art.height;
    for (std::string_view row : grid) fits = fits && static_cast<int>(row.size()) <= fish_frame_width;
    if (!fits) {
        std::fprintf(stderr, "make_images: %s: a sprite grid does not fit its %dx%d frame\n", art.name,
                     fish_frame_width, art.height);
        std::exit(1);
    }
}

} // namespace

Picture draw_fish_strip(const FishArt& art)
{
    Picture strip = make_picture(art.name, 3 * fish_frame_width, art.height, 4, art.colours);
    check_fits(art, *art.body);
    for (int frame = 0; frame < 3; ++frame) {
        int left = frame * fish_frame_width;
        Grid tail = grid_part(strip, *art.tails, 3, static_cast<size_t>(frame));
        check_fits(art, tail);
        paint_grid(strip, left, 0, *art.body, art.legend);
        paint_grid(strip, left, 0, tail, art.legend);
    }
    if (art.frame0_overlay) {
        check_fits(art, *art.frame0_overlay);
        paint_grid(strip, 0, 0, *art.frame0_overlay, art.legend);
    }
    return strip;
}
