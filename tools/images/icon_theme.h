// The icon at the sizes a desktop theme, a web page or Windows asks for, each a
// whole-factor blow-up of the drawn image it divides, so the pixel art stays sharp.
#pragma once
#include "tools/images/icon_file.h"

#include <span>
#include <string>
#include <vector>

// The desktop theme's sizes, from 16 to 256 pixels.
std::span<const int> icon_theme_sizes();
// The web page's: its favicon (32) and the web app manifest's two (192, 512).
std::span<const int> web_icon_sizes();
// The Windows icon file's: Explorer's small (16, 32), medium (48) and large (256) views.
std::span<const int> windows_icon_sizes();

// The icon at every one of sizes, in their order; empty when a size has no drawn
// image that divides it.
std::vector<IconImage> icon_at_sizes(const std::vector<IconImage>& images, std::span<const int> sizes);

// Writes icon_SIZE.png for every one of sizes into directory.
bool write_icon_sizes(const std::vector<IconImage>& images, std::span<const int> sizes,
                      const std::string& directory);
