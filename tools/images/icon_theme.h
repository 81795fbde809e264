// The icon for the desktop theme: a PNG per theme size, each a whole-factor
// blow-up of the drawn image it divides, so the pixel art stays sharp.
#pragma once
#include "images/icon_file.h"

#include <string>
#include <vector>

// Writes icon_SIZE.png for every theme size into directory.
bool write_icon_theme(const std::vector<IconImage>& images, const std::string& directory);
