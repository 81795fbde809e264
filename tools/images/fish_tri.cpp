#include "images/pictures.h"
Picture draw_tri_fish() { return make_picture("TFISH", 126, 38, 4, std::vector<Rgb>(14, scene_blue)); }
