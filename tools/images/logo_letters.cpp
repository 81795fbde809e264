// Square-cut block capitals with chamfered corners and thick diagonals.
#include "tools/images/logo_letters.h"

namespace {

const LetterShape letter_m{70, {{{0, 84}, {0, 10}, {10, 0}, {22, 0}, {35, 20}, {48, 0}, {60, 0}, {70, 10},
                                 {70, 84}, {54, 84}, {54, 28}, {35, 57}, {16, 28}, {16, 84}}}};

const LetterShape letter_a{56, {{{0, 84}, {0, 16}, {16, 0}, {40, 0}, {56, 16}, {56, 84}, {40, 84}, {40, 60},
                                 {16, 60}, {16, 84}},
                                {{16, 46}, {16, 24}, {24, 16}, {32, 16}, {40, 24}, {40, 46}}}};

const LetterShape letter_r{56, {{{0, 84}, {0, 8}, {8, 0}, {44, 0}, {56, 12}, {56, 36}, {50, 42}, {56, 48},
                                 {56, 84}, {40, 84}, {40, 48}, {16, 48}, {16, 84}},
                                {{16, 14}, {36, 14}, {40, 18}, {40, 30}, {36, 34}, {16, 34}}}};

const LetterShape letter_i{18, {{{0, 84}, {0, 8}, {8, 0}, {18, 0}, {18, 84}}}};

const LetterShape letter_v{56, {{{0, 0}, {16, 0}, {16, 52}, {28, 66}, {40, 52}, {40, 0}, {56, 0}, {56, 58},
                                 {34, 84}, {22, 84}, {0, 58}}}};

const LetterShape letter_n{56, {{{0, 84}, {0, 8}, {8, 0}, {16, 0}, {40, 44}, {40, 0}, {56, 0}, {56, 84},
                                 {40, 84}, {16, 40}, {16, 84}}}};

const LetterShape letter_e{48, {{{0, 84}, {0, 8}, {8, 0}, {48, 0}, {48, 14}, {16, 14}, {16, 35}, {40, 35},
                                 {40, 49}, {16, 49}, {16, 70}, {48, 70}, {48, 84}}}};

LetterShape moved(const LetterShape& letter, double dx)
{
    LetterShape placed = letter;
    for (Outline& outline : placed.outlines)
        for (Point& corner : outline) corner.x += dx;
    return placed;
}

} // namespace

std::vector<LetterShape> logo_lettering(double letter_gap)
{
    const LetterShape* word[] = {&letter_m, &letter_a, &letter_r, &letter_i,
                                 &letter_v, &letter_a, &letter_n, &letter_e};
    std::vector<LetterShape> line;
    double x = 0;
    for (const LetterShape* letter : word) {
        line.push_back(moved(*letter, x));
        x += letter->width + letter_gap;
    }
    return line;
}
