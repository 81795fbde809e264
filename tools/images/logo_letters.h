// The outlines of the logo's lettering, set horizontally (the logo stands it on
// end). Corners in pixels: x to the right, y down, letters 84 high.
#pragma once
#include <vector>

struct Point {
    double x;
    double y;
};

using Outline = std::vector<Point>;

// One letter: its outer outline and its counters, filled by the even-odd rule.
struct LetterShape {
    double width;
    std::vector<Outline> outlines;
};

inline constexpr double letter_height = 84;

// "MARIVANE", each letter already moved to its place in a line starting at x = 0.
std::vector<LetterShape> logo_lettering(double letter_gap);
