#include "images/pictures.h"
Picture draw_golden_fish() { return make_picture("YFISH", 126, 25, 4, std::vector<Rgb>(6, scene_blue)); }
