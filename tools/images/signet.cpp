// The signature tag: "ozinar" over "tervil" in tiny lower case, each line cut
// after 15 columns, one half white on black and the other black on white,
// swapped between the lines, so that the badge reads as a small chequer.
#include "tools/images/pictures.h"

namespace {

// Legend: . black, # white.
constexpr std::string_view legend = ".#";

const std::vector<std::string_view> tag = {
    "...............################",
    "............#..################",
    "...##..####....#...###...#.#.##",
    "..#..#...#..#..#.##.#.##.#..###",
    "..#..#..#...#..#.##.#.##.#.####",
    "...##..####.#..#.##.##...#.####",
    "...............################",
    "###############................",
    "##.############........#..#....",
    "#...##..##.#.##...#.#.....#....",
    "##.##....#..###...#.#..#..#....",
    "##.##.####.####...#.#..#..#....",
    "##..##...#.####....#...#..#....",
    "###############................",
};

} // namespace

Picture draw_signet()
{
    Picture signet = make_picture("SIGNET", 31, 14, 1, {{0, 0, 0}, {255, 255, 255}});
    paint_grid(signet, 0, 0, tag, legend);
    return signet;
}
