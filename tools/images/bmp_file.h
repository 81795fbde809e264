// The bitmap file layout: file header, BITMAPINFOHEADER, colour table, rows bottom-up.
#pragma once
#include "tools/images/picture.h"

#include <cstdint>
#include <vector>

void put_le(std::vector<uint8_t>& out, uint32_t value, int bytes);
int row_bytes(int width, int bits);
// The pixel rows of a 1-, 4- or 8-bit image, bottom row first, each padded to 4 bytes.
std::vector<uint8_t> packed_rows(const std::vector<uint8_t>& pixels, int width, int height, int bits);
std::vector<uint8_t> encode_bmp(const Picture& picture);
