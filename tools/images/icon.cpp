// The program icon: the pink fish with its big eye and a few rising bubbles, in
// the standard 16 colours, at 32 and 16 pixels.
#include "tools/images/pictures.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// Legend: the character at position i is standard colour i (K black, r maroon,
// g green, o olive, n navy, p purple, t teal, s silver, d grey, R red, G lime,
// Y yellow, B blue, M magenta, C cyan, W white); . is transparent.
constexpr std::string_view legend = "KrgonptsdRGYBMCW";
constexpr char transparent = '.';

const std::vector<std::string_view> icon_32 = {
    "................................",
    ".......................CCCC.....",
    "......................C....C....",
    ".....................C.WW...C...",
    ".....................C.W....C...",
    "...............CC....C......C...",
    "..............C..C....C....C....",
    "..............C.WC.....CCCC.....",
    "...............CC...............",
    ".........................CC.....",
    ".............KKKKK......C..C....",
    "............KpMMMpK.....C..C....",
    "..KK.......KpMMMMMKKKKK..CC.....",
    ".KMMK.....KKMMMMMMMMMMMKKK......",
    ".KMMMK..KKMMMWWWWMMMMMKWWWKK....",
    ".KpMMMK.KMMMMMMMMWWMMKWWWWWWK...",
    "..KpMMMKMMMMMMMMMMMMMKWWWWKKWK..",
    "..KpMMMMMMMMMMMMMMMMMKWWWWKKKWK.",
    "...KpMMMMMMMMMMMMMMMMKWWWWKKKWK.",
    "...KpMMMMMMMMMMMMMMMMMKWWWWKWWMK",
    "...KpMMMMMMMMMMMMMMMMMMKWWWWWKMK",
    "..KpMMMMMMMMMMpMMMMMMMMMKKKKKMMK",
    "..KpMMMMMMMMMMMpMMMMMMMMMMMMKKMK",
    ".KpMMMKMMMMMMMMMpMMMMMMMMMMMMMK.",
    ".KpMMK.KMMppppppppMMMMMMMMMMMK..",
    ".KpMK...KpppppppppppppppppppK...",
    ".KKK.....KKppppppKKppppppKKK....",
    "...........KKKKKKpKKKKKKKK......",
    ".................KpK............",
    "..................K.............",
    "................................",
    "................................",
};

const std::vector<std::string_view> icon_16 = {
    "..........CCC...",
    ".........C..WC..",
    ".........C...C..",
    ".....CC...CCC...",
    "....C.WC........",
    "....C..C.KKKK...",
    ".....CCKKMMMKKK.",
    ".KK...KMMWWKWWWK",
    "KMMK.KMMMMMKWKWK",
    "KMMMKMMMMMMKWKWK",
    ".KMMMMMMMMMKWWWK",
    ".KMMMMMMMMMMKKKK",
    "KpMMKMppppppMMK.",
    "KpK..KpppppppK..",
    ".K....KKKpKKK...",
    "........K.......",
};

uint8_t icon_colour(char symbol)
{
    size_t colour = legend.find(symbol);
    if (colour == std::string_view::npos) {
        std::fprintf(stderr, "make_images: icon: '%c' is not in the legend\n", symbol);
        std::exit(1);
    }
    return static_cast<uint8_t>(colour);
}

IconImage icon_from_grid(const std::vector<std::string_view>& rows)
{
    int size = static_cast<int>(rows.size());
    size_t pixels = rows.size() * rows.size();
    IconImage image{size, std::vector<uint8_t>(pixels), std::vector<uint8_t>(pixels)};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size && x < static_cast<int>(rows[y].size()); ++x) {
            if (rows[y][x] == transparent) continue;
            size_t at = static_cast<size_t>(y) * size + x;
            image.colours[at] = icon_colour(rows[y][x]);
            image.opaque[at] = 1;
        }
    }
    return image;
}

} // namespace

std::vector<IconImage> draw_icon()
{
    return {icon_from_grid(icon_32), icon_from_grid(icon_16)};
}
