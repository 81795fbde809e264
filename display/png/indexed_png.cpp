/*
 * Encodes palette indices by handing libpng the header, the palette and then the rows, while the
 * writer appends the output to the caller's vector. A libpng error in these steps jumps back to
 * the setjmp, which ends the encoding with false.
 */
#include "display/png/indexed_png.h"
#include "display/png/png_writer.h"

namespace {

void write_rows(png_structp png, const IndexedPicture& picture, int32_t scale, std::vector<png_byte>& row)
{
    size_t width = static_cast<size_t>(picture.width), step = static_cast<size_t>(scale);
    for (int32_t y = 0; y < picture.height; ++y) {
        const uint8_t* source = picture.pixels + static_cast<size_t>(y) * picture.pitch;
        if (scale == 1) {
            png_write_row(png, source);
            continue;
        }
        // Width 2 at scale 3: indices 5 and 9 become 5 5 5 9 9 9, and that row is then written
        // three times.
        for (size_t x = 0; x < width; ++x)
            for (size_t k = 0; k < step; ++k) row[x * step + k] = source[x];
        for (int32_t k = 0; k < scale; ++k) png_write_row(png, row.data());
    }
}

} // namespace

bool encode_indexed_png(const IndexedPicture& picture, int32_t scale, std::vector<uint8_t>& png)
{
    // Built before the setjmp, like the writer, so that both still get destroyed on the error
    // return.
    std::vector<png_byte> row(static_cast<size_t>(picture.width) * static_cast<size_t>(scale));
    PngWriter out;
    if (!start_png_writer(out, png)) return false;
    if (setjmp(png_jmpbuf(out.png))) return false;
    set_fast_compression(out.png, scale);
    png_set_IHDR(out.png, out.info, static_cast<png_uint_32>(picture.width * scale),
                 static_cast<png_uint_32>(picture.height * scale), 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = {picture.colours[i].red, picture.colours[i].green, picture.colours[i].blue};
    png_set_PLTE(out.png, out.info, colours, 256);
    png_write_info(out.png, out.info);
    write_rows(out.png, picture, scale, row);
    png_write_end(out.png, nullptr);
    return true;
}
