#include "images/pictures.h"
Picture draw_font() { return make_picture("FONT", 420, 14, 1, {{0,0,0},{255,255,255}}); }
