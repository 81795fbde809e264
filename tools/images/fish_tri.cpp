// The crested fish: a blue body with a yellow band and a yellow face, yellow
// fins, a red tail and a red fin on its head; in frame 0 a yellow burst of rays
// flashes over that fin.
#include "tools/images/fish_strip.h"
#include "tools/images/pictures.h"

namespace {

// Legend: . ground; b n d blues, light to dark; Y o O u yellows, light to dark;
// A amber; R r x reds, light to dark; W white; K black.
constexpr std::string_view legend = ".bndYoOuARrxWK";
const std::vector<Rgb> colours = {scene_blue,    {0, 101, 202}, {0, 87, 174}, {0, 63, 125}, {255, 255, 0},
                                  {168, 168, 0}, {128, 128, 0}, {117, 117, 0}, {255, 191, 0}, {255, 0, 0},
                                  {166, 0, 0},   {113, 0, 0},   {255, 255, 255}, {0, 0, 0}};

const Grid body = {
    "..........................................",
    "..........................................",
    "..........................................",
    "..........................x...............",
    "..........................xRx.............",
    "...........................xRx............",
    "...........................xRRx...........",
    ".................uuuuuu....xRrRx..........",
    "...............uuAAAAAAuu...xRrRxx........",
    "..............uAAOAAOAAAAu..xRRrRRx.......",
    ".............uAAOAAOAAOAAAu.xRRRrRRxx.....",
    ".............uAOAAOAAOAAKKKKxxxxxxxxxxxu..",
    "............uAOAAOAAKKKKbbYYoYYYYYYYYYYu..",
    "............uAAOAKKKbbbbbbYYoYYYYYYYYYYu..",
    "............uAOKKbWWWbbbbbYYoYbbYYYYYYYu..",
    ".............uKbbWWbbbbbbbYYoYbbbYKKKYYYu.",
    ".............KbbbbbbbbbbbbnYobbbnKWWWKYYu.",
    ".............KbbbbbbbbbbbbnYobbbnKWWKKYYYu",
    "............KnbbbbbbbbbbbnnYobbnnKWWKKYYYu",
    "............KnnnbbbbbbbbnnnYonnnnnKKKYYYYu",
    "............KnnnnnnnbbnnnnnYonnnnnYYYYYRRx",
    "...........KnnnnnnnnnnnnnnnYonnnnnoYYYRRrx",
    "............Knnnnnnnnnnnnnnoonnnnnooooorx.",
    "............Kdnnnnnnnnnnnnnoonnnnooooooou.",
    "............Kddnnnnnnnnnnnnoonnnnoooooou..",
    ".............KddddnnnnnnnnnoOnnnnoooooou..",
    ".............KddddddnnnnnnnoOnnnooooooou..",
    "..............KddddddddddddoOdddoooooOu...",
    "...............KdddddddddddOOdddoooOOu....",
    "...............uKKddddddddddOOdddOOOuu....",
    "..............uAOuKKKdddddddOOddKKuu......",
    "..............uAAOAuuKKKKKKKKKKKK.........",
    "..............uAOAAOAAOAAOAAu.............",
    "...............uAOAAOAAOAAu...............",
    "...............uAAOAAOAAuu................",
    "................uAOAAOuu..................",
    ".................uuuuu....................",
    "..........................................",
};

// The tail in its three poses side by side, one frame each: up, level and down.
const Grid tails = {
    "............ ............ ............",
    "............ ............ ............",
    "............ ............ ............",
    "............ ............ ............",
    "............ ............ ............",
    "x........... ............ ............",
    "xxx......... ............ ............",
    "xRRx........ ............ ............",
    "xRRRx....... x........... ............",
    "xrrRRxx..... xxx......... ............",
    ".xRrrRRx.... xRRx........ ............",
    ".xRRRrRRx... xRRRx....... x...........",
    "..xRRRrrRx.. xrrRRxx..... xxx.........",
    "...xRRRRrRx. .xRrrRRx.... xRRx........",
    "....xRRRRrRx .xRRRrRRx... xRRRx.......",
    ".....xRRRRRR ..xRRRrrRx.. .xrrRRx.....",
    "......xRRRRR ..xRRRRRrRx. .xRRrRRx....",
    ".......xRRRR ...xRRRRRrRx ..xRRRrrRx..",
    ".......xRRRR ....xRRRRRRR ...xRRRRrRx.",
    "......xRRRRR .....xxRRRRR ....xRRRRRrx",
    ".....xRRRRRR .......xRRRR .....xRRRRRR",
    "....xRRRRRrx .....xxRRRRR ......xRRRRR",
    "...xRRRRrRx. ....xRRRRRRR .......xRRRR",
    "..xRRRrrRx.. ...xRRRRRrRx .......xRRRR",
    ".xRRrRRx.... ..xRRRRRrRx. ......xRRRRR",
    ".xrrRRx..... ..xRRRrrRx.. .....xRRRRRR",
    "xRRRx....... .xRRRrRRx... ....xRRRRrRx",
    "xRRx........ .xRrrRRx.... ...xRRRRrRx.",
    "xxx......... xrrRRxx..... ..xRRRrrRx..",
    "x........... xRRRx....... .xRRRrRRx...",
    "............ xRRx........ .xRrrRRx....",
    "............ xxx......... xrrRRxx.....",
    "............ x........... xRRRx.......",
    "............ ............ xRRx........",
    "............ ............ xxx.........",
    "............ ............ x...........",
    "............ ............ ............",
    "............ ............ ............",
};

const Grid burst = {
    "                         A  Y   A         ",
    "                          Y Y  Y          ",
    "                           Y  Y           ",
    "                        AYY      YYA      ",
    "                                          ",
};

} // namespace

Picture draw_tri_fish()
{
    return draw_fish_strip({.name = "TFISH", .height = 38, .colours = colours,
                            .legend = legend, .body = &body, .tails = &tails, .frame0_overlay = &burst});
}
