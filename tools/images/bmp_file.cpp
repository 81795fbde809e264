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
    uint32_t data_offset = bitmap_file_header_size + info_header_size + table_bytes;
    uint8_t headers[bitmap_file_header_size + info_header_size];
    write_file_header(data_offset + static_cast<uint32_t>(rows.size()), data_offset, headers);
    InfoHeader info{info_header_size, picture.width, picture.height, 1, static_cast<uint16_t>(picture.bits), 0,
                    static_cast<uint32_t>(rows.size()), static_cast<uint32_t>(picture.colours.size())};
    write_info_header(info, headers + bitmap_file_header_size);
    std::vector<uint8_t> out(headers, headers + sizeof headers);

    // The colour table's entries are blue, green, red and a zero.
    for (const Rgb& colour : picture.colours) out.insert(out.end(), {colour.blue, colour.green, colour.red, 0});
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}
