// The pink fish: a round pink body with a light belly, one big goggling eye and
// a forked tail that flicks up, level and down.
#include "tools/images/fish_strip.h"
#include "tools/images/pictures.h"

namespace {

// Legend: . ground, P pink, D dark purple, L light pink, K black, W white.
constexpr std::string_view legend = ".PDLKW";

const Grid body = {
    "..........................................",
    "...................DDDD...................",
    ".................DDLLLPD..........KKKK....",
    "...............DDLLPPPPD.......KKKWWWWK...",
    "..............DLLPPPPPPPPPPP..KWWWWWWWWK..",
    "............DDPPLLLLLPPPPPPPPKWWWWWWWWWWK.",
    "...........DPPLLLLLLLLLPPPPPPKWWWWWKKWWWK.",
    "..........DPPLLPPPPPPPPPPPPPKWWWWWKKKWWWKP",
    ".........DPPPPPPPPPPPPPDPPPPKWWWWWKKWWWWKP",
    ".........PPPPPPPPPPPPPPPDPPPPKWWWWWWWWWKPP",
    ".........PPPPPPPPDDDPPPPDPPPPPKWWWWWWWKPPP",
    ".........PPPPPPDDLLLDPPPDPPPPPPKKKKKKKPPDP",
    ".........PPPPPDLLLPDPPPDPPPPPPPPPPPPPPDDP.",
    ".........DPPPPPDDDDPLLLLLLLLLPPPPPPPPPPP..",
    "..........DPPPPPDLLLLLLLLLLLLLLLLLPPPPP...",
    "...........DPPPPDLLLLLLLLLLLLLLLLLPPPP....",
    "............DDPPPDDLLLLLLLLLLLLLPPPDD.....",
    "..............DDDPPDDDDDPPPPPPPDDD........",
    "................DLLPD..DDDDDDDD...........",
    "................DDDD......................",
};

const Grid tail_up = {
    ".........",
    ".........",
    ".DDD.....",
    ".DLPD....",
    ".DLPPD...",
    "..DLPPD..",
    "..DLPPPD.",
    "...DLPPPD",
    "....DLPPD",
    ".....DLPP",
    ".....DLPP",
    "....DLPPP",
    "...DLPPPD",
    "..DLPPDD.",
    "..DLPD...",
    "..DDD....",
    ".........",
    ".........",
    ".........",
    ".........",
};

const Grid tail_level = {
    ".........",
    ".........",
    ".........",
    ".........",
    ".........",
    "..DDD....",
    "..DLPD...",
    "..DLPPD..",
    "...DLPPD.",
    "...DLPPPD",
    "....DLPPP",
    "....DLPPP",
    "...DLPPPD",
    "...DLPPD.",
    "..DLPPD..",
    "..DLPD...",
    "..DDD....",
    ".........",
    ".........",
    ".........",
};

const Grid tail_down = {
    ".........",
    ".........",
    ".........",
    ".........",
    ".........",
    "..DDD....",
    "..DLPD...",
    "...DLPDD.",
    "...DLPPPD",
    "....DLPPP",
    ".....DLPP",
    ".....DLPP",
    "....DLPPD",
    "...DLPPPD",
    "..DLPPPD.",
    "..DLPPD..",
    ".DLPPD...",
    ".DLPD....",
    ".DDD.....",
    ".........",
};

} // namespace

Picture draw_pink_fish()
{
    FishArt art{"PFISH",
                20,
                {scene_blue, {209, 61, 194}, {128, 0, 128}, {255, 128, 255}, {0, 0, 0}, {255, 255, 255}},
                legend,
                &body,
                {&tail_up, &tail_level, &tail_down},
                nullptr};
    return draw_fish_strip(art);
}
