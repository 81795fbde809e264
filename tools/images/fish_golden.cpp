// The golden fish: a stout scaly body, a swept dorsal fin, a broad forked tail
// and a pair of dark glasses with a glint on the lenses.
#include "tools/images/fish_strip.h"
#include "tools/images/pictures.h"

namespace {

// Legend: . ground, B dark gold, G gold, M mid gold, W white, K black.
constexpr std::string_view legend = ".BGMWK";

const Grid body = {
    "..........................................",
    "......................BB..................",
    ".....................BGMB.................",
    "....................BGGMB.................",
    "...................BGGMMGB................",
    "..................BGGGMMGGBBBBB...........",
    "...............BBBGGGGGGGGGGGGGBB.........",
    ".............BBGGGGWWWWGGGGGGGGGGBB.......",
    "............BGGGGGGGGGGWWGGGGGGGGGGB......",
    "...........BGGGMGGGMGGGMGGGGBGKKKKKGGB....",
    "...........GGGMGGGMGGGMGGGGKKKKKKKKKKKKB..",
    "...........GGGGMGGGMGGGMGGGBKKWWKKKKBKKKB.",
    "...........GGMGGGMGGGMGGGMGBKWKKKKKKGKKKGB",
    "...........GMGGGMGGGMGGGMGGBGKKKKKKGGGGBBB",
    "...........GGMGGGMGGGMGGGMGBGGGGGGGGGGGBBB",
    "...........MGGGGGGGGGBBMGGGBGGGGGGGGGGBGB.",
    "...........BMGGGGGGGBMMMMBGGGGGGGGGGGGB..",
    "...........BMMMGGGGGGBMMMMBGGGGGGGGGGMB...",
    "............BMMMMGGGGGGBBMMBGGGGGGGGMB....",
    ".............BBMMMMMMMMMMMBBMMMMMMMMB.....",
    "..............BMMBBMMMMMMMMMMMMMMBBB......",
    "..............BMMB..BBBBMMMMMBBBB.........",
    "...............BB.......BMMMB.............",
    ".........................BMB..............",
    "..........................B...............",
};

const Grid tail_up = {
    "B..........",
    "BBB........",
    "BGGB.......",
    "BGGGB......",
    "BMMMGBB....",
    ".BGGMGGB...",
    "..BGGMMMBB.",
    "...BGGGGMGB",
    "....BGGGGMM",
    ".....BGGGGG",
    ".....BGGGGG",
    ".....BGGGGG",
    ".....BGGGGG",
    "....BGGGGMM",
    "...BGGGMMGB",
    "..BGMMMGBB.",
    ".BMMGGBB...",
    "BMGGBB.....",
    "BGBB.......",
    "BB.........",
    "...........",
    "...........",
    "...........",
    "...........",
    "...........",
};

const Grid tail_level = {
    "...........",
    "...........",
    "B..........",
    "BBB........",
    "BGGB.......",
    "BGGGB......",
    "BMMMGBB....",
    ".BGGMGGB...",
    "..BGGMMMBB.",
    "...BGGGGMGB",
    "....BGGGGMM",
    ".....BGGGGG",
    ".....BGGGGG",
    ".....BGGGGG",
    "....BGGGGMM",
    "...BGGGGMGB",
    "..BGGMMMBB.",
    ".BGGMGGB...",
    "BMMMGBB....",
    "BGGGB......",
    "BGGB.......",
    "BBB........",
    "B..........",
    "...........",
    "...........",
};

const Grid tail_down = {
    "...........",
    "...........",
    "...........",
    "...........",
    "...........",
    "BB.........",
    "BGBB.......",
    "BMGGBB.....",
    ".BMMGGBB...",
    "..BGMMMGBB.",
    "...BGGGMMGB",
    "....BGGGGMM",
    ".....BGGGGG",
    ".....BGGGGG",
    ".....BGGGGG",
    ".....BGGGGG",
    "....BGGGGMM",
    "...BGGGGMGB",
    "..BGGMMMBB.",
    ".BGGMGGB...",
    "BMMMGBB....",
    "BGGGB......",
    "BGGB.......",
    "BBB........",
    "B..........",
};

} // namespace

Picture draw_golden_fish()
{
    FishArt art{"YFISH",
                25,
                {scene_blue, {125, 97, 0}, {254, 191, 1}, {186, 140, 1}, {255, 255, 255}, {0, 0, 0}},
                legend,
                &body,
                {&tail_up, &tail_level, &tail_down},
                nullptr};
    return draw_fish_strip(art);
}
