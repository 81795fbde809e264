// The folders a desktop names in its user-dirs.dirs file, read the way the file is
// written: lines of NAME="$HOME/path" or NAME="/path", comments after #.
#pragma once
#include <string>
#include <string_view>

// The pictures folder that `text` names, with $HOME as `home`; empty when it names none.
std::string pictures_dir_in_user_dirs(std::string_view text, std::string_view home);
