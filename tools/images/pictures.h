// Every picture of the intro, each drawn by its own module.
#pragma once
#include "display/palette_rule.h"
#include "tools/images/icon_file.h"
#include "tools/images/picture.h"

#include <vector>

Picture draw_rings();
Picture draw_bubble(int size);
Picture draw_logo();
Picture draw_pink_fish();
Picture draw_golden_fish();
Picture draw_tri_fish();
Picture draw_font();
Picture draw_signet();
std::vector<IconImage> draw_icon();
