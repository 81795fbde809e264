#include "capture/outputs/png_frames.h"

#include <cstring>
#include <new>
#include <png.h>
#include <zlib.h>

namespace {

void append_bytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    try {
        out->insert(out->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        png_error(png, "out of memory");
    }
}

void no_flush(png_structp) {}

// Speed over size: zlib's fastest level, unfiltered rows. A scaled frame repeats each
// row, which the Up filter turns into zeros that run-length matching alone packs to
// half the size of the default search, at the same speed.
void set_fast_compression(png_structp png, int32_t scale)
{
    png_set_compression_level(png, 1);
    if (scale > 1) png_set_compression_strategy(png, Z_RLE);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, scale > 1 ? PNG_FILTER_UP : PNG_FILTER_NONE);
}

void write_rows(png_structp png, const CapturedFrame& frame, int32_t scale, std::vector<png_byte>& row)
{
    size_t width = static_cast<size_t>(frame.width), step = static_cast<size_t>(scale);
    for (int32_t y = 0; y < frame.height; ++y) {
        const uint8_t* source = &frame.pixels[static_cast<size_t>(y) * width];
        if (scale == 1) {
            png_write_row(png, source);
            continue;
        }
        for (size_t x = 0; x < width; ++x)
            for (size_t k = 0; k < step; ++k) row[x * step + k] = source[x];
        for (int32_t k = 0; k < scale; ++k) png_write_row(png, row.data());
    }
}

struct PngWriter {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngWriter()
    {
        if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    }
};

// A writer appending to `png`; the caller sets its jump before the first call that may fail.
bool start_writer(PngWriter& out, std::vector<uint8_t>& png)
{
    png.clear();
    out.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!out.png) return false;
    out.info = png_create_info_struct(out.png);
    if (!out.info) return false;
    png_set_write_fn(out.png, &png, append_bytes, no_flush);
    return true;
}

} // namespace

bool encode_indexed_png(const CapturedFrame& frame, int32_t scale, std::vector<uint8_t>& png)
{
    std::vector<png_byte> row(static_cast<size_t>(frame.width) * static_cast<size_t>(scale));
    PngWriter out;
    if (!start_writer(out, png)) return false;
    if (setjmp(png_jmpbuf(out.png))) return false;
    set_fast_compression(out.png, scale);
    png_set_IHDR(out.png, out.info, static_cast<png_uint_32>(frame.width * scale),
                 static_cast<png_uint_32>(frame.height * scale), 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[256];
    for (int i = 0; i < 256; ++i) colours[i] = {frame.colours[i].red, frame.colours[i].green, frame.colours[i].blue};
    png_set_PLTE(out.png, out.info, colours, 256);
    png_write_info(out.png, out.info);
    write_rows(out.png, frame, scale, row);
    png_write_end(out.png, nullptr);
    return true;
}

int32_t sized_source_row(const FrameLayout& layout, int32_t picture_height, int32_t y)
{
    if (y < layout.top || y >= layout.top + picture_height * layout.scale) return -1;
    return (y - layout.top) / layout.scale;
}

void sized_rgb_row(const CapturedFrame& frame, const FrameLayout& layout, int32_t source_row, uint8_t* rgb)
{
    std::memset(rgb, 0, static_cast<size_t>(layout.width) * 3);
    if (source_row < 0) return;
    const uint8_t* source = &frame.pixels[static_cast<size_t>(source_row) * static_cast<size_t>(frame.width)];
    uint8_t* out = rgb + static_cast<size_t>(layout.left) * 3;
    for (int32_t x = 0; x < frame.width; ++x) {
        const PaletteEntry& colour = frame.colours[source[x]];
        for (int32_t k = 0; k < layout.scale; ++k, out += 3) out[0] = colour.red, out[1] = colour.green, out[2] = colour.blue;
    }
}

bool encode_sized_png(const CapturedFrame& frame, const FrameLayout& layout, std::vector<uint8_t>& png)
{
    std::vector<png_byte> row(static_cast<size_t>(layout.width) * 3);
    PngWriter out;
    if (!start_writer(out, png)) return false;
    if (setjmp(png_jmpbuf(out.png))) return false;
    // The margins and the blocks' rows repeat: Up makes them zeros.
    set_fast_compression(out.png, 2);
    png_set_IHDR(out.png, out.info, static_cast<png_uint_32>(layout.width), static_cast<png_uint_32>(layout.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(out.png, out.info);
    int32_t built = -2;
    for (int32_t y = 0; y < layout.height; ++y) {
        int32_t source = sized_source_row(layout, frame.height, y);
        if (source != built) sized_rgb_row(frame, layout, source, row.data());
        built = source;
        png_write_row(out.png, row.data());
    }
    png_write_end(out.png, nullptr);
    return true;
}
