// PNG previews for people to look at: each picture enlarged with sharp pixels,
// the icon at its real sizes, and a sheet of the sprites as the screen shows them.
#pragma once
#include "tools/images/icon_file.h"
#include "tools/images/picture.h"

#include <string>
#include <vector>

bool write_picture_preview(const Picture& picture, const std::string& directory);
bool write_icon_previews(const std::vector<IconImage>& images, const std::string& directory);
bool write_screen_sheet(const std::vector<Picture>& pictures, const std::string& directory);
