#include "app/png_frames.h"

#include <cstdio>
#include <png.h>

namespace {

struct PngFile {
    FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngFile()
    {
        if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
        if (file) std::fclose(file);
    }
};

} // namespace

bool write_indexed_png(const std::string& path, const Surface& frame, const Palette& palette)
{
    PngFile out;
    out.file = std::fopen(path.c_str(), "wb");
    if (!out.file) return false;
    out.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!out.png) return false;
    out.info = png_create_info_struct(out.png);
    if (!out.info) return false;
    if (setjmp(png_jmpbuf(out.png))) return false;
    png_init_io(out.png, out.file);
    png_set_compression_level(out.png, 1);
    png_set_IHDR(out.png, out.info, static_cast<png_uint_32>(frame.width), static_cast<png_uint_32>(frame.height),
                 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = {palette.entries[i].red, palette.entries[i].green, palette.entries[i].blue};
    png_set_PLTE(out.png, out.info, colours, 256);
    png_write_info(out.png, out.info);
    for (int32_t y = 0; y < frame.height; ++y)
        png_write_row(out.png, &frame.pixels[static_cast<size_t>(y) * frame.pitch]);
    png_write_end(out.png, nullptr);
    std::FILE* file = out.file;
    out.file = nullptr;
    return std::fflush(file) == 0 && std::fclose(file) == 0;
}
