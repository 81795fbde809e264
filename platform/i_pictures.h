// Where the user keeps pictures: the intro's screenshots go there.
#pragma once
#include <string>

// The desktop's pictures folder where it exists (on Linux XDG_PICTURES_DIR from the
// environment or from user-dirs.dirs, else ~/Pictures; on Windows the user's
// Pictures), else the current folder (".").
std::string i_pictures_folder();
