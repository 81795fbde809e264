// The device-independent bitmap decoder. Bitmaps also come from files in the working
// directory, so every header field is checked against the bytes that are there:
// anything malformed is rejected as if the image were missing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct Rgb {
    uint8_t red, green, blue;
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
