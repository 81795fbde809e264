// PNG output for the previews and the icon's large image (8-bit RGBA, no interlace,
// no time chunk: the same pixels give the same bytes).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The PNG file's bytes; empty when libpng fails.
std::vector<uint8_t> encode_png_rgba(int width, int height, const std::vector<uint8_t>& rgba);
bool write_png_rgba(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
