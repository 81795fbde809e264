#include "display/png/png_writer.h"

#include <new>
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

} // namespace

// A scaled frame repeats each row, which the Up filter turns into zeros that
// run-length matching alone packs to half the size of the default search, at the
// same speed.
void set_fast_compression(png_structp png, int32_t scale)
{
    png_set_compression_level(png, 1);
    if (scale > 1) png_set_compression_strategy(png, Z_RLE);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, scale > 1 ? PNG_FILTER_UP : PNG_FILTER_NONE);
}

bool start_png_writer(PngWriter& out, std::vector<uint8_t>& png)
{
    png.clear();
    out.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!out.png) return false;
    out.info = png_create_info_struct(out.png);
    if (!out.info) return false;
    png_set_write_fn(out.png, &png, append_bytes, no_flush);
    return true;
}
