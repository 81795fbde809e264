#include "images/pictures.h"
Picture draw_logo() { std::vector<Rgb> t(202, Rgb{0,0,0}); t[200] = {0,255,0}; return make_picture("LOGO", 96, 472, 8, t); }
