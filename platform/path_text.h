// The tool's file names are UTF-8 strings; std::filesystem reads a plain string in
// the system's narrow code page (the ANSI one on Windows, which cannot spell every
// name), so names cross over to paths and back here, as UTF-8.
#pragma once
#include <filesystem>
#include <string>

inline std::filesystem::path path_of(const std::string& name)
{
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

inline std::string name_of(const std::filesystem::path& path)
{
    std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}
