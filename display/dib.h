// The device-independent bitmap decoder. Bitmaps also come from files in the working
// directory, so every header field is checked against the bytes that are there:
// anything malformed is rejected as if the image were missing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct Rgb {
    uint8_t red, green, blue;
    bool operator==(const Rgb&) const = default;
};

struct Bitmap {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bit_count = 0;
    int32_t colour_count = 0;
    Rgb colours[256] = {};
    std::vector<uint8_t> pixels; // colour-table indices, top row first, width per row
};

constexpr int32_t max_bitmap_side = 4096;
constexpr size_t bitmap_file_header_size = 14;
constexpr uint32_t info_header_size = 40;

// The info header's fields that are read or written; a writer sets the resolution
// and the count of important colours to 0.
struct InfoHeader {
    uint32_t size;
    int32_t width, height;
    uint16_t planes, bit_count;
    uint32_t compression, image_size, colours_used;
};

// The fields of the info header at `at`, which must hold info_header_size bytes.
InfoHeader read_info_header(const uint8_t* at);
void write_info_header(const InfoHeader& header, uint8_t out[info_header_size]);
// The file header before it: "BM", the file's size and where the rows start.
void write_file_header(uint32_t file_size, uint32_t rows_offset, uint8_t out[bitmap_file_header_size]);
constexpr size_t max_bitmap_file = 64u << 20;

// `data` starts at the info header (the resource form): the colour table follows
// the header and the rows follow the table.
bool decode_dib(const uint8_t* data, size_t size, Bitmap& out);
// `data` is a whole bitmap file: the file header says where the rows start.
bool decode_bitmap_file(const uint8_t* data, size_t size, Bitmap& out);
// Reads a file of at most `max_bitmap_file` bytes; false when it cannot be read.
bool read_small_file(const char* path, std::vector<uint8_t>& out);

uint32_t read_u32(const uint8_t* at);
uint16_t read_u16(const uint8_t* at);
