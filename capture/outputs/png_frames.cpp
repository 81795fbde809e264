/*
 * Turns a captured palette frame into PNG bytes, either still indexed or as RGB rows set within
 * black margins. For RGB, each output row is first mapped to a source row and is built anew only
 * when that source changes, so repeated rows cost no second expansion.
 */
#include "capture/outputs/png_frames.h"
#include "capture/encoders/sharp_rows.h"
#include "display/png/indexed_png.h"
#include "display/png/png_writer.h"

#include <cstring>

bool encode_indexed_png(const CapturedFrame& frame, int32_t scale, std::vector<uint8_t>& png)
{
    const IndexedPicture picture{frame.pixels.data(), frame.width, frame.height, static_cast<size_t>(frame.width),
                                 frame.colours};
    // The IndexedPicture argument selects another overload, so this is no recursion.
    return encode_indexed_png(picture, scale, png);
}

namespace {

// Row `y` of the shown picture, mixed in RGB.
void sharp_rgb_row(const CapturedFrame& frame, const FrameLayout& layout, int32_t y, uint8_t* rgb)
{
    uint32_t colours[256];
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry& c = frame.colours[i];
        // Red goes in the lowest byte, the order the loop below unpacks: red 1, green 2, blue 3
        // pack to 0x030201.
        colours[i] = uint32_t{c.red} | uint32_t{c.green} << 8 | uint32_t{c.blue} << 16;
    }
    thread_local std::vector<uint32_t> mixed;
    mixed.resize(static_cast<size_t>(layout.shown_width));
    sharp_row(frame, *layout.sharp, colours, y, mixed.data());
    for (uint32_t colour : mixed) {
        *rgb++ = static_cast<uint8_t>(colour);
        *rgb++ = static_cast<uint8_t>(colour >> 8);
        *rgb++ = static_cast<uint8_t>(colour >> 16);
    }
}

} // namespace

// Returns -1 for a margin row. With top 10, scale 3 and a picture 200 high, rows 10 to 12 give 0,
// row 609 gives 199 and row 610 gives -1. In the sharp case each shown row is its own source.
int32_t sized_source_row(const FrameLayout& layout, int32_t picture_height, int32_t y)
{
    if (layout.sharp) return y >= layout.top && y < layout.top + layout.shown_height ? y - layout.top : -1;
    if (y < layout.top || y >= layout.top + picture_height * layout.scale) return -1;
    return (y - layout.top) / layout.scale;
}

void sized_rgb_row(const CapturedFrame& frame, const FrameLayout& layout, int32_t source_row, uint8_t* rgb)
{
    // Clearing the full width first makes both side margins black, and leaves a margin row
    // finished.
    std::memset(rgb, 0, static_cast<size_t>(layout.width) * 3);
    if (source_row < 0) return;
    if (layout.sharp) return sharp_rgb_row(frame, layout, source_row, rgb + static_cast<size_t>(layout.left) * 3);
    const uint8_t* source = &frame.pixels[static_cast<size_t>(source_row) * static_cast<size_t>(frame.width)];
    uint8_t* out = rgb + static_cast<size_t>(layout.left) * 3;
    for (int32_t x = 0; x < frame.width; ++x) {
        const PaletteEntry& colour = frame.colours[source[x]];
        for (int32_t k = 0; k < layout.scale; ++k, out += 3) out[0] = colour.red, out[1] = colour.green, out[2] = colour.blue;
    }
}

bool encode_sized_png(const CapturedFrame& frame, const FrameLayout& layout, std::vector<uint8_t>& png)
{
    // Built before setjmp, so a jump back from libpng doesn't skip over its construction and it is
    // still freed on return.
    std::vector<png_byte> row(static_cast<size_t>(layout.width) * 3);
    PngWriter out;
    if (!start_png_writer(out, png)) return false;
    // libpng's errors in the calls below come back here with a nonzero value.
    if (setjmp(png_jmpbuf(out.png))) return false;
    // The margins and the blocks' rows repeat: Up makes them zeros.
    set_fast_compression(out.png, 2);
    png_set_IHDR(out.png, out.info, static_cast<png_uint_32>(layout.width), static_cast<png_uint_32>(layout.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(out.png, out.info);
    // -2 is neither a source row nor the margin's -1, so the first row is always built.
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
