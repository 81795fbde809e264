// The icon as PNGs at the sizes a desktop theme or a web page asks for, each a
// whole-factor blow-up of the drawn image it divides, so the pixel art stays sharp.
#pragma once
#include "images/icon_file.h"

#include <span>
#include <string>
#include <vector>

// The desktop theme's sizes, from 16 to 256 pixels.
std::span<const int> icon_theme_sizes();
// The web page's: its favicon (32) and the web app manifest's two (192, 512).
std::span<const int> web_icon_sizes();

// Writes icon_SIZE.png for every one of sizes into directory.
bool write_icon_sizes(const std::vector<IconImage>& images, std::span<const int> sizes,
                      const std::string& directory);
