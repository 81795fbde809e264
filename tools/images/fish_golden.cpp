// The golden fish: a stout scaly body, a swept dorsal fin, a broad forked tail
// and a pair of dark glasses with a glint on the lenses.
#include "tools/images/fish_strip.h"
#include "tools/images/pictures.h"

namespace {

// Legend: . ground, B dark gold, G gold, M mid gold, W white, K black.
constexpr std::string_view legend = ".BGMWK";
const std::vector<Rgb> colours = {scene_blue, {125, 97, 0}, {254, 191, 1}, {186, 140, 1}, {255, 255, 255}, {0, 0, 0}};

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

// The tail in its three poses side by side, one frame each: up, level and down.
const Grid tails = {
    "B.......... ........... ...........",
    "BBB........ ........... ...........",
    "BGGB....... B.......... ...........",
    "BGGGB...... BBB........ ...........",
    "BMMMGBB.... BGGB....... ...........",
    ".BGGMGGB... BGGGB...... BB.........",
    "..BGGMMMBB. BMMMGBB.... BGBB.......",
    "...BGGGGMGB .BGGMGGB... BMGGBB.....",
    "....BGGGGMM ..BGGMMMBB. .BMMGGBB...",
    ".....BGGGGG ...BGGGGMGB ..BGMMMGBB.",
    ".....BGGGGG ....BGGGGMM ...BGGGMMGB",
    ".....BGGGGG .....BGGGGG ....BGGGGMM",
    ".....BGGGGG .....BGGGGG .....BGGGGG",
    "....BGGGGMM .....BGGGGG .....BGGGGG",
    "...BGGGMMGB ....BGGGGMM .....BGGGGG",
    "..BGMMMGBB. ...BGGGGMGB .....BGGGGG",
    ".BMMGGBB... ..BGGMMMBB. ....BGGGGMM",
    "BMGGBB..... .BGGMGGB... ...BGGGGMGB",
    "BGBB....... BMMMGBB.... ..BGGMMMBB.",
    "BB......... BGGGB...... .BGGMGGB...",
    "........... BGGB....... BMMMGBB....",
    "........... BBB........ BGGGB......",
    "........... B.......... BGGB.......",
    "........... ........... BBB........",
    "........... ........... B..........",
};

} // namespace

Picture draw_golden_fish()
{
    return draw_fish_strip({.name = "YFISH", .height = 25, .colours = colours, .legend = legend, .body = &body, .tails = &tails});
}
