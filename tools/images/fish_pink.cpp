#include "images/pictures.h"
Picture draw_pink_fish() { return make_picture("PFISH", 126, 20, 4, std::vector<Rgb>(6, scene_blue)); }
