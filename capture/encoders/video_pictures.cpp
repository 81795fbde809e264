/*
 * Turns a captured frame of palette indices into the bytes of one picture, either 32-bit RGB or
 * planar YUV 4:2:0. Colours are converted once per palette entry, and the pixels then go through
 * those tables. encode_framed_picture picks the path: whole blocks through encode_picture, or
 * weighted mixing through sharp_row, with black margins added where the frame is larger than the
 * picture. Planes lie one after another without padding, and picture_row_bytes and picture_rows
 * define their sizes for the encoders here and for whoever reads the bytes.
 */
#include "capture/encoders/video_pictures.h"
#include "capture/encoders/sharp_rows.h"
#include "capture/encoders/yuv_rows.h"

#include <algorithm>
#include <cstring>

namespace {

// Each source row through the word table, every row then repeated.
void encode_rgb32(const CapturedFrame& frame, int32_t scale, uint8_t* out)
{
    uint32_t words[256];
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry& c = frame.colours[i];
        // Red 1, green 2 and blue 3 make 0x010203. The word is later copied in the machine's byte
        // order, so a little-endian machine stores blue first and the zero byte last.
        words[i] = uint32_t{c.red} << 16 | uint32_t{c.green} << 8 | c.blue;
    }
    size_t width = static_cast<size_t>(frame.width), step = static_cast<size_t>(scale);
    size_t row_bytes = width * step * 4;
    for (int32_t y = 0; y < frame.height; ++y) {
        const uint8_t* source = &frame.pixels[static_cast<size_t>(y) * width];
        uint8_t* first = out;
        for (size_t x = 0; x < width; ++x)
            for (size_t k = 0; k < step; ++k) std::memcpy(out + (x * step + k) * 4, &words[source[x]], 4);
        out += row_bytes;
        // Starts at 1 because the first copy is already written; at scale 1 nothing is repeated.
        // The loop also moves `out` on to the next source row's place.
        for (int32_t k = 1; k < scale; ++k, out += row_bytes) std::memcpy(out, first, row_bytes);
    }
}

// One entry per palette index, so the colour conversion runs 256 times a frame however many pixels
// there are.
struct YuvTables {
    uint8_t y[256], u[256], v[256];
};

void encode_luma(const CapturedFrame& frame, int32_t scale, const uint8_t table[256], uint8_t* out)
{
    size_t width = static_cast<size_t>(frame.width), step = static_cast<size_t>(scale);
    size_t row_bytes = width * step;
    for (int32_t y = 0; y < frame.height; ++y) {
        const uint8_t* source = &frame.pixels[static_cast<size_t>(y) * width];
        uint8_t* first = out;
        for (size_t x = 0; x < width; ++x)
            for (size_t k = 0; k < step; ++k) out[x * step + k] = table[source[x]];
        out += row_bytes;
        for (int32_t k = 1; k < scale; ++k, out += row_bytes) std::memcpy(out, first, row_bytes);
    }
}

// Each chroma sample the rounded mean of the 2 x 2 scaled pixels it covers (those
// inside the picture at an odd edge), for both chroma planes in one pass.
void encode_chroma(const CapturedFrame& frame, int32_t scale, const YuvTables& tables, uint8_t* u_out, uint8_t* v_out)
{
    int32_t width = frame.width * scale, height = frame.height * scale;
    // Rounded up, so an odd last column or row still gets a chroma sample: a width of 5 gives 3.
    int32_t chroma_width = (width + 1) / 2, chroma_height = (height + 1) / 2;
    const uint8_t* pixels = frame.pixels.data();
    for (int32_t cy = 0; cy < chroma_height; ++cy) {
        // Dividing by the scale leads from a scaled row back to its source row. At scale 3, cy = 1
        // covers scaled rows 2 and 3, which are source rows 0 and 1.
        const uint8_t* row0 = pixels + static_cast<size_t>(2 * cy / scale) * frame.width;
        // At an odd height the last pair has no second row, so the clamp takes the first again:
        // with height 5 and cy = 2, both are row 4. Without it the read would run past the pixels.
        const uint8_t* row1 = pixels + static_cast<size_t>(std::min(2 * cy + 1, height - 1) / scale) * frame.width;
        for (int32_t cx = 0; cx < chroma_width; ++cx) {
            int32_t x0 = 2 * cx / scale, x1 = std::min(2 * cx + 1, width - 1) / scale;
            // At an odd edge the same pixel is counted twice, so dividing by four still gives the
            // mean of those inside. The 2 added before the shift rounds: 100, 100, 101 and 101 sum
            // to 402 and give 101.
            uint8_t a = row0[x0], b = row0[x1], c = row1[x0], d = row1[x1];
            *u_out++ = static_cast<uint8_t>((tables.u[a] + tables.u[b] + tables.u[c] + tables.u[d] + 2) >> 2);
            *v_out++ = static_cast<uint8_t>((tables.v[a] + tables.v[b] + tables.v[c] + tables.v[d] + 2) >> 2);
        }
    }
}

void encode_yuv420(const CapturedFrame& frame, int32_t scale, uint8_t* out)
{
    YuvTables tables;
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry& c = frame.colours[i];
        YuvColour yuv = bt709_limited(c.red, c.green, c.blue);
        tables.y[i] = yuv.y;
        tables.u[i] = yuv.u;
        tables.v[i] = yuv.v;
    }
    int32_t width = frame.width * scale, height = frame.height * scale;
    size_t luma_bytes = static_cast<size_t>(width) * height;
    // Taken from the plane helpers and not as a quarter of the luma, which would be too small at
    // odd sizes: 5 x 5 pixels need 9 bytes for each chroma plane.
    size_t chroma_bytes = picture_row_bytes(PictureLayout::yuv420, width, 1) * picture_rows(PictureLayout::yuv420, height, 1);
    encode_luma(frame, scale, tables.y, out);
    encode_chroma(frame, scale, tables, out + luma_bytes, out + luma_bytes + chroma_bytes);
}

} // namespace

size_t picture_row_bytes(PictureLayout layout, int32_t width, int plane)
{
    // Planes 1 and 2 have no bytes in this layout, so callers can loop over three planes for
    // either one.
    if (layout == PictureLayout::rgb32) return plane == 0 ? static_cast<size_t>(width) * 4 : 0;
    return static_cast<size_t>(plane == 0 ? width : (width + 1) / 2);
}

int32_t picture_rows(PictureLayout layout, int32_t height, int plane)
{
    if (layout == PictureLayout::rgb32) return plane == 0 ? height : 0;
    return plane == 0 ? height : (height + 1) / 2;
}

void encode_picture(const CapturedFrame& frame, int32_t scale, PictureLayout layout, std::vector<uint8_t>& bytes)
{
    int32_t width = frame.width * scale, height = frame.height * scale;
    size_t total = 0;
    for (int plane = 0; plane < 3; ++plane)
        total += picture_row_bytes(layout, width, plane) * static_cast<size_t>(picture_rows(layout, height, plane));
    // The encoders write through a bare pointer with no bounds check, so the buffer must have its
    // full size first. A 640 x 400 picture in yuv420 takes 256000 + 2 * 64000 = 384000 bytes.
    bytes.resize(total);
    if (layout == PictureLayout::rgb32) encode_rgb32(frame, scale, bytes.data());
    else encode_yuv420(frame, scale, bytes.data());
}

namespace {

void encode_sharp_rgb32(const CapturedFrame& frame, const FrameLayout& frame_layout, uint8_t* out)
{
    uint32_t words[256];
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry& c = frame.colours[i];
        words[i] = uint32_t{c.red} << 16 | uint32_t{c.green} << 8 | c.blue;
    }
    // Kept between frames to save allocations, with one buffer per thread so that encoders running
    // side by side don't share it. sharp_row writes as many pixels as the column table holds, so
    // shown_width must not be less than that.
    thread_local std::vector<uint32_t> mixed;
    mixed.resize(static_cast<size_t>(frame_layout.shown_width));
    const size_t row_bytes = mixed.size() * 4;
    for (int32_t y = 0; y < frame_layout.shown_height; ++y, out += row_bytes) {
        sharp_row(frame, *frame_layout.sharp, words, y, mixed.data());
        std::memcpy(out, mixed.data(), row_bytes);
    }
}

// Mixed in Y, U and V; each chroma sample then the rounded mean of its 2 x 2 mixed
// pixels (the shown size is even).
void encode_sharp_yuv420(const CapturedFrame& frame, const FrameLayout& frame_layout, uint8_t* out)
{
    uint32_t packed[256];
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry& c = frame.colours[i];
        YuvColour yuv = bt709_limited(c.red, c.green, c.blue);
        // Y sits in the low byte, U in the next and V above it; the shifts that unpack the mixed
        // pixels below depend on this order.
        packed[i] = uint32_t{yuv.y} | uint32_t{yuv.u} << 8 | uint32_t{yuv.v} << 16;
    }
    const size_t width = static_cast<size_t>(frame_layout.shown_width);
    const size_t chroma_width = width / 2, height = static_cast<size_t>(frame_layout.shown_height);
    thread_local std::vector<uint32_t> mixed;
    // Holds two mixed rows back to back, the second starting at `width`, because a chroma sample
    // needs both.
    mixed.resize(2 * width);
    uint8_t* luma = out;
    uint8_t* u = out + width * height;
    uint8_t* v = u + chroma_width * (height / 2);
    // Goes by pairs of rows and asks for y + 1 without a check, so an odd shown_height would reach
    // beyond the row table.
    for (int32_t y = 0; y < frame_layout.shown_height; y += 2) {
        sharp_row(frame, *frame_layout.sharp, packed, y, mixed.data());
        sharp_row(frame, *frame_layout.sharp, packed, y + 1, mixed.data() + width);
        // The cast keeps the low byte, which is Y. Both rows are written in one run, leaving
        // `luma` at the start of the next pair.
        for (size_t x = 0; x < 2 * width; ++x) *luma++ = static_cast<uint8_t>(mixed[x]);
        for (size_t cx = 0; cx < chroma_width; ++cx) {
            const uint32_t a = mixed[2 * cx], b = mixed[2 * cx + 1], c = mixed[width + 2 * cx], d = mixed[width + 2 * cx + 1];
            *u++ = static_cast<uint8_t>(((a >> 8 & 255) + (b >> 8 & 255) + (c >> 8 & 255) + (d >> 8 & 255) + 2) >> 2);
            *v++ = static_cast<uint8_t>(((a >> 16 & 255) + (b >> 16 & 255) + (c >> 16 & 255) + (d >> 16 & 255) + 2) >> 2);
        }
    }
}

// The picture alone at its shown size: in blocks, or fitted sharp.
void encode_shown_picture(const CapturedFrame& frame, const FrameLayout& frame_layout, PictureLayout layout,
                          std::vector<uint8_t>& bytes)
{
    // Here the size comes from the frame times the scale, while encode_framed_picture steps
    // through the result by shown_width and shown_height, so the two must agree.
    if (!frame_layout.sharp) return encode_picture(frame, frame_layout.scale, layout, bytes);
    size_t total = 0;
    for (int plane = 0; plane < 3; ++plane)
        total += picture_row_bytes(layout, frame_layout.shown_width, plane) *
                 static_cast<size_t>(picture_rows(layout, frame_layout.shown_height, plane));
    bytes.resize(total);
    if (layout == PictureLayout::rgb32) encode_sharp_rgb32(frame, frame_layout, bytes.data());
    else encode_sharp_yuv420(frame, frame_layout, bytes.data());
}

// One plane of the picture copied into the frame's plane at (left, top), the rest `black`.
void place_plane(const uint8_t* picture, size_t picture_row, int32_t picture_rows, uint8_t* frame, size_t frame_row,
                 int32_t frame_rows, size_t left_bytes, int32_t top, uint8_t black)
{
    // Blackens the whole plane before the picture's rows go over it, so the margins need no
    // separate handling. The picture with its offsets must fit inside the plane, since the copies
    // are not clipped.
    std::memset(frame, black, frame_row * static_cast<size_t>(frame_rows));
    for (int32_t y = 0; y < picture_rows; ++y)
        std::memcpy(frame + static_cast<size_t>(top + y) * frame_row + left_bytes, picture + y * picture_row, picture_row);
}

} // namespace

void encode_framed_picture(const CapturedFrame& frame, const FrameLayout& frame_layout, PictureLayout layout,
                           std::vector<uint8_t>& bytes)
{
    int32_t width = frame_layout.shown_width, height = frame_layout.shown_height;
    // Without margins the picture is encoded straight into `bytes`, which saves the second buffer
    // and the copy.
    if (frame_layout.width == width && frame_layout.height == height)
        return encode_shown_picture(frame, frame_layout, layout, bytes);
    // The picture alone first, in a buffer each encoder thread keeps for its frames.
    thread_local std::vector<uint8_t> picture;
    // The picture can't be encoded in place, as its rows lie close together while the frame's rows
    // are apart by the frame's own width.
    encode_shown_picture(frame, frame_layout, layout, picture);
    size_t total = 0;
    for (int plane = 0; plane < 3; ++plane)
        total += picture_row_bytes(layout, frame_layout.width, plane) *
                 static_cast<size_t>(picture_rows(layout, frame_layout.height, plane));
    bytes.resize(total);
    const uint8_t* from = picture.data();
    uint8_t* to = bytes.data();
    for (int plane = 0; plane < 3; ++plane) {
        size_t from_row = picture_row_bytes(layout, width, plane), to_row = picture_row_bytes(layout, frame_layout.width, plane);
        if (from_row == 0) continue;
        int32_t from_rows = picture_rows(layout, height, plane), to_rows = picture_rows(layout, frame_layout.height, plane);
        // The chroma planes are at half the size, and so are their margins.
        int32_t divisor = plane == 0 ? 1 : 2;
        // Margins are counted in pixels and turned into bytes here: a left of 10 is 40 bytes in
        // rgb32, 10 in the luma plane and 5 in each chroma plane.
        size_t left_bytes = layout == PictureLayout::rgb32 ? static_cast<size_t>(frame_layout.left) * 4
                                                           : static_cast<size_t>(frame_layout.left / divisor);
        // Black in limited-range YUV is Y 16 with both chroma values at their neutral 128; zeros
        // there would show as green.
        uint8_t black = layout == PictureLayout::rgb32 ? 0 : plane == 0 ? 16 : 128;
        place_plane(from, from_row, from_rows, to, to_row, to_rows, left_bytes, frame_layout.top / divisor, black);
        // Both pointers move by whole planes, each by its own size, to reach the next plane in the
        // picture and in the frame.
        from += from_row * static_cast<size_t>(from_rows);
        to += to_row * static_cast<size_t>(to_rows);
    }
}
