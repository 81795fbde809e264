// libpng writing into memory, the part every PNG of ours shares: the writer and its
// clean-up, and the compression that favours speed.
#pragma once
#include <cstdint>
#include <png.h>
#include <vector>

struct PngWriter {
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngWriter() = default;
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;
    ~PngWriter()
    {
        if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    }
};

// A writer appending to `png` (emptied first); the caller sets its jump before the
// first call that may fail.
bool start_png_writer(PngWriter& out, std::vector<uint8_t>& png);

// Speed over size: zlib's fastest level; with rows that repeat (`scale` above 1) the
// Up filter and run-length matching.
void set_fast_compression(png_structp png, int32_t scale);
