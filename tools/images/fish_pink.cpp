// The pink fish: a round pink body with a light belly, one big goggling eye and
// a forked tail that flicks up, level and down.
#include "tools/images/fish_strip.h"
#include "tools/images/pictures.h"

namespace {

// Legend: . ground, P pink, D dark purple, L light pink, K black, W white.
constexpr std::string_view legend = ".PDLKW";
const std::vector<Rgb> colours = {scene_blue,      {209, 61, 194}, {128, 0, 128},
                                  {255, 128, 255}, {0, 0, 0},      {255, 255, 255}};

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

// The tail in its three poses side by side, one frame each: up, level and down.
const Grid tails = {
    "......... ......... .........",
    "......... ......... .........",
    ".DDD..... ......... .........",
    ".DLPD.... ......... .........",
    ".DLPPD... ......... .........",
    "..DLPPD.. ..DDD.... ..DDD....",
    "..DLPPPD. ..DLPD... ..DLPD...",
    "...DLPPPD ..DLPPD.. ...DLPDD.",
    "....DLPPD ...DLPPD. ...DLPPPD",
    ".....DLPP ...DLPPPD ....DLPPP",
    ".....DLPP ....DLPPP .....DLPP",
    "....DLPPP ....DLPPP .....DLPP",
    "...DLPPPD ...DLPPPD ....DLPPD",
    "..DLPPDD. ...DLPPD. ...DLPPPD",
    "..DLPD... ..DLPPD.. ..DLPPPD.",
    "..DDD.... ..DLPD... ..DLPPD..",
    "......... ..DDD.... .DLPPD...",
    "......... ......... .DLPD....",
    "......... ......... .DDD.....",
    "......... ......... .........",
};

} // namespace

Picture draw_pink_fish()
{
    return draw_fish_strip({.name = "PFISH", .height = 20, .colours = colours, .legend = legend, .body = &body, .tails = &tails});
}
