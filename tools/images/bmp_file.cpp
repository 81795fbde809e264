#include "tools/images/bmp_file.h"

void put_le(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

int row_bytes(int width, int bits)
{
    return (width * bits + 31) / 32 * 4;
}

std::vector<uint8_t> packed_rows(const std::vector<uint8_t>& pixels, int width, int height, int bits)
{
    int stride = row_bytes(width, bits);
    std::vector<uint8_t> rows(static_cast<size_t>(stride) * height, 0);
    int per_byte = 8 / bits;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = &rows[static_cast<size_t>(height - 1 - y) * stride];
        for (int x = 0; x < width; ++x) {
            int shift = 8 - bits * (x % per_byte + 1); // leftmost pixel in the high bits
            row[x / per_byte] |= static_cast<uint8_t>(pixels[static_cast<size_t>(y) * width + x] << shift);
        }
    }
    return rows;
}

std::vector<uint8_t> encode_bmp(const Picture& picture)
{
    std::vector<uint8_t> rows = packed_rows(picture.pixels, picture.width, picture.height, picture.bits);
    uint32_t table_bytes = static_cast<uint32_t>(picture.colours.size()) * 4;
    uint32_t data_offset = 14 + 40 + table_bytes;
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    put_le(out, data_offset + static_cast<uint32_t>(rows.size()), 4);
    put_le(out, 0, 4);
    put_le(out, data_offset, 4);

    put_le(out, 40, 4);
    put_le(out, static_cast<uint32_t>(picture.width), 4);
    put_le(out, static_cast<uint32_t>(picture.height), 4);
    put_le(out, 1, 2);
    put_le(out, static_cast<uint32_t>(picture.bits), 2);
    put_le(out, 0, 4); // no compression
    put_le(out, static_cast<uint32_t>(rows.size()), 4);
    put_le(out, 0, 4);
    put_le(out, 0, 4);
    put_le(out, static_cast<uint32_t>(picture.colours.size()), 4);
    put_le(out, 0, 4);

    for (const Rgb& colour : picture.colours) {
        out.push_back(colour.blue);
        out.push_back(colour.green);
        out.push_back(colour.red);
        out.push_back(0);
    }
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}
