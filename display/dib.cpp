#include "display/dib.h"

#include <cstdint>
#include <cstdio>

namespace {

constexpr size_t rows_after_table = SIZE_MAX;

void put_u32(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

void put_u16(uint8_t* at, uint16_t value)
{
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

bool header_is_sound(const InfoHeader& h, size_t size)
{
    if (h.size < info_header_size || h.size > size) return false;
    if (h.width <= 0 || h.height <= 0 || h.width > max_bitmap_side || h.height > max_bitmap_side) return false;
    if (h.planes != 1 || h.compression != 0) return false;
    if (h.bit_count != 1 && h.bit_count != 4 && h.bit_count != 8) return false;
    return h.colours_used <= (1u << h.bit_count);
}

size_t row_stride(const InfoHeader& h)
{
    return ((static_cast<size_t>(h.width) * h.bit_count + 31) / 32) * 4;
}

// Unpacks the rows (bottom row first in the data) and checks every value against
// the colour table.
bool read_rows(const InfoHeader& h, const uint8_t* rows, int32_t colour_count, Bitmap& out)
{
    size_t stride = row_stride(h);
    out.pixels.resize(static_cast<size_t>(h.width) * static_cast<size_t>(h.height));
    uint32_t mask = (1u << h.bit_count) - 1;
    for (int32_t y = 0; y < h.height; ++y) {
        const uint8_t* row = rows + static_cast<size_t>(h.height - 1 - y) * stride;
        uint8_t* to = &out.pixels[static_cast<size_t>(y) * static_cast<size_t>(h.width)];
        for (int32_t x = 0; x < h.width; ++x) {
            size_t bit = static_cast<size_t>(x) * h.bit_count;
            uint32_t value = (row[bit / 8] >> (8 - h.bit_count - bit % 8)) & mask;
            if (value >= static_cast<uint32_t>(colour_count)) return false;
            to[x] = static_cast<uint8_t>(value);
        }
    }
    return true;
}

// The common part: `data`/`size` from the info header on; the rows at `rows_offset`
// from the same start, or right after the colour table.
bool decode(const uint8_t* data, size_t size, size_t rows_offset, Bitmap& out)
{
    if (size < info_header_size) return false;
    InfoHeader h = read_info_header(data);
    if (!header_is_sound(h, size)) return false;
    int32_t count = h.colours_used ? static_cast<int32_t>(h.colours_used) : 1 << h.bit_count;
    size_t table_end = h.size + 4u * static_cast<size_t>(count);
    if (table_end > size) return false;
    if (rows_offset == rows_after_table) rows_offset = table_end;
    if (rows_offset < table_end || rows_offset > size) return false;
    if (row_stride(h) * static_cast<size_t>(h.height) > size - rows_offset) return false;
    out.width = h.width;
    out.height = h.height;
    out.bit_count = h.bit_count;
    out.colour_count = count;
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* quad = data + h.size + 4 * static_cast<size_t>(i);
        out.colours[i] = {quad[2], quad[1], quad[0]};
    }
    return read_rows(h, data + rows_offset, count, out);
}

} // namespace

uint32_t read_u32(const uint8_t* at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

uint16_t read_u16(const uint8_t* at)
{
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

InfoHeader read_info_header(const uint8_t* at)
{
    return {read_u32(at),
            static_cast<int32_t>(read_u32(at + 4)),
            static_cast<int32_t>(read_u32(at + 8)),
            read_u16(at + 12),
            read_u16(at + 14),
            read_u32(at + 16),
            read_u32(at + 20),
            read_u32(at + 32)};
}

void write_info_header(const InfoHeader& header, uint8_t out[info_header_size])
{
    put_u32(out, header.size);
    put_u32(out + 4, static_cast<uint32_t>(header.width));
    put_u32(out + 8, static_cast<uint32_t>(header.height));
    put_u16(out + 12, header.planes);
    put_u16(out + 14, header.bit_count);
    put_u32(out + 16, header.compression);
    put_u32(out + 20, header.image_size);
    put_u32(out + 24, 0);
    put_u32(out + 28, 0);
    put_u32(out + 32, header.colours_used);
    put_u32(out + 36, 0);
}

void write_file_header(uint32_t file_size, uint32_t rows_offset, uint8_t out[bitmap_file_header_size])
{
    out[0] = 'B';
    out[1] = 'M';
    put_u32(out + 2, file_size);
    put_u32(out + 6, 0);
    put_u32(out + 10, rows_offset);
}

bool decode_dib(const uint8_t* data, size_t size, Bitmap& out)
{
    return decode(data, size, rows_after_table, out);
}

bool decode_bitmap_file(const uint8_t* data, size_t size, Bitmap& out)
{
    if (size < bitmap_file_header_size + info_header_size || data[0] != 'B' || data[1] != 'M') return false;
    uint32_t rows_at = read_u32(data + 10);
    if (rows_at < bitmap_file_header_size) return false;
    return decode(data + bitmap_file_header_size, size - bitmap_file_header_size, rows_at - bitmap_file_header_size, out);
}

bool read_small_file(const char* path, std::vector<uint8_t>& out)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    out.clear();
    uint8_t chunk[16384];
    bool sound = true;
    for (;;) {
        size_t n = std::fread(chunk, 1, sizeof chunk, file);
        if (n == 0) break;
        if (out.size() + n > max_bitmap_file) {
            sound = false;
            break;
        }
        out.insert(out.end(), chunk, chunk + n);
    }
    if (std::ferror(file)) sound = false;
    std::fclose(file);
    return sound;
}
