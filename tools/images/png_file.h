// PNG output for the previews (8-bit RGBA, no interlace).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

bool write_png_rgba(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
