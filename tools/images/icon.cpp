#include "images/pictures.h"
std::vector<IconImage> draw_icon() { return {{32, std::vector<uint8_t>(1024), std::vector<uint8_t>(1024)}, {16, std::vector<uint8_t>(256), std::vector<uint8_t>(256)}}; }
