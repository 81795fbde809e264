#include "images/pictures.h"
Picture draw_signet() { return make_picture("SIGNET", 31, 14, 1, {{0,0,0},{255,255,255}}); }
