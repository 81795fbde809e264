/*
 * Turns a palette frame into one Y4M record, working a row at a time in all three planes. Each of
 * the 256 colours is converted to YUV once, into a table that the pixel loops only look up. The
 * picture is then written either as whole blocks, by write_row, or as a fitted sharp picture, by
 * write_sharp_row, and each writes its own left and right margins. The rows above and below are
 * filled separately, so together they cover every byte of the resized buffer.
 */
#include "capture/outputs/y4m_frames.h"
#include "capture/encoders/sharp_rows.h"
#include "capture/encoders/yuv_rows.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char frame_marker[] = "FRAME\n";
// Leaves out the terminating zero, so 6 bytes.
constexpr size_t frame_marker_bytes = sizeof frame_marker - 1;
// Scaled rows are converted in pieces this long, then widened.
constexpr size_t piece_pixels = 256;

void fill_table(const CapturedFrame& frame, YuvTable& table)
{
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry& colour = frame.colours[i];
        YuvColour yuv = bt709_limited(colour.red, colour.green, colour.blue);
        table.plane[0][i] = yuv.y, table.plane[1][i] = yuv.u, table.plane[2][i] = yuv.v;
        // Y in the low byte, then U, then V: write_sharp_row takes them apart again with shifts of
        // 0, 8 and 16.
        table.packed[i] = uint32_t{yuv.y} | uint32_t{yuv.u} << 8 | uint32_t{yuv.v} << 16;
    }
}

struct Planes {
    uint8_t* start[3];
    size_t width; // bytes a row
};

// Each index as `scale` bytes: a plain byte loop, as a memset call per pixel costs more.
void widen(const uint8_t* source, size_t count, size_t scale, uint8_t* out)
{
    for (size_t x = 0; x < count; ++x)
        for (size_t k = 0; k < scale; ++k) out[x * scale + k] = source[x];
}

// The picture's row as the first of its output rows, in all three planes.
void convert_row(const uint8_t* source, size_t width, size_t scale, const YuvTable& table, YuvRow row,
                 uint8_t* const out[3])
{
    if (scale == 1) return row(source, width, table, out[0], out[1], out[2]);
    uint8_t piece[3][piece_pixels];
    // A row 600 pixels wide goes through as 256, 256 and 88, so the buffer on the stack has a
    // fixed size whatever the frame's width.
    for (size_t x = 0; x < width; x += piece_pixels) {
        size_t count = std::min(piece_pixels, width - x);
        row(source + x, count, table, piece[0], piece[1], piece[2]);
        for (int plane = 0; plane < 3; ++plane) widen(piece[plane], count, scale, out[plane] + x * scale);
    }
}

void fill_rows(const Planes& planes, size_t first_row, size_t rows, const uint8_t black[3])
{
    for (int plane = 0; plane < 3; ++plane)
        std::memset(planes.start[plane] + first_row * planes.width, black[plane], rows * planes.width);
}

// One source row: its margins, its pixels, then the row repeated `scale` times.
void write_row(const CapturedFrame& frame, const FrameLayout& layout, int32_t y, const YuvTable& table, YuvRow row,
               const Planes& planes, const uint8_t black[3])
{
    const size_t scale = static_cast<size_t>(layout.scale), left = static_cast<size_t>(layout.left);
    const size_t picture = static_cast<size_t>(frame.width) * scale;
    // With top 60 and scale 3, source row 2 begins at output row 66 and fills rows 66 to 68.
    const size_t first = static_cast<size_t>(layout.top) + static_cast<size_t>(y) * scale;
    uint8_t* out[3];
    for (int plane = 0; plane < 3; ++plane) {
        uint8_t* line = planes.start[plane] + first * planes.width;
        std::memset(line, black[plane], left);
        // The right margin is whatever remains: 1280 wide, with 160 on the left and a picture of
        // 960, leaves 160. The layout must keep left plus picture within the width, or this
        // unsigned difference wraps to a huge length.
        std::memset(line + left + picture, black[plane], planes.width - left - picture);
        out[plane] = line + left;
    }
    convert_row(&frame.pixels[static_cast<size_t>(y) * static_cast<size_t>(frame.width)],
                static_cast<size_t>(frame.width), scale, table, row, out);
    for (int plane = 0; plane < 3; ++plane) {
        const uint8_t* line = planes.start[plane] + first * planes.width;
        // Copies the finished line, margins included, so colours are converted once per source row
        // and not once per output row.
        for (size_t k = 1; k < scale; ++k) std::memcpy(planes.start[plane] + (first + k) * planes.width, line, planes.width);
    }
}

// One row of the shown picture, mixed in Y, U and V, with its margins.
void write_sharp_row(const CapturedFrame& frame, const FrameLayout& layout, int32_t y, const YuvTable& table,
                     const Planes& planes, const uint8_t black[3])
{
    // Kept per thread, so threads encoding at the same time do not share it and later rows of the
    // same width reuse its memory.
    thread_local std::vector<uint32_t> mixed;
    mixed.resize(static_cast<size_t>(layout.shown_width));
    sharp_row(frame, *layout.sharp, table.packed, y, mixed.data());
    const size_t left = static_cast<size_t>(layout.left), shown = mixed.size();
    // Here `y` counts rows of the shown picture, not of the frame, so no scale comes into it.
    const size_t at = (static_cast<size_t>(layout.top) + static_cast<size_t>(y)) * planes.width;
    for (int plane = 0; plane < 3; ++plane) {
        uint8_t* line = planes.start[plane] + at;
        std::memset(line, black[plane], left);
        std::memset(line + left + shown, black[plane], planes.width - left - shown);
        const int shift = 8 * plane;
        for (size_t x = 0; x < shown; ++x) line[left + x] = static_cast<uint8_t>(mixed[x] >> shift);
    }
}

} // namespace

std::string y4m_header(int32_t width, int32_t height, const FrameRate& fps)
{
    return "YUV4MPEG2 W" + std::to_string(width) + " H" + std::to_string(height) + " F" + std::to_string(fps.frames) +
           ":" + std::to_string(fps.seconds) + " Ip A1:1 C444 XCOLORRANGE=LIMITED\n";
}

void encode_y4m_frame(const CapturedFrame& frame, const FrameLayout& layout, std::vector<uint8_t>& bytes)
{
    YuvTable table;
    fill_table(frame, table);
    const YuvColour black_yuv = bt709_limited(0, 0, 0);
    const uint8_t black[3] = {black_yuv.y, black_yuv.u, black_yuv.v};
    const size_t width = static_cast<size_t>(layout.width), height = static_cast<size_t>(layout.height);
    const size_t plane_bytes = width * height;
    bytes.resize(frame_marker_bytes + 3 * plane_bytes);
    std::memcpy(bytes.data(), frame_marker, frame_marker_bytes);
    uint8_t* start = bytes.data() + frame_marker_bytes;
    // The three planes lie one after another without gaps, each a full byte per pixel because
    // 4:4:4 does not shrink the colour planes.
    const Planes planes = {{start, start + plane_bytes, start + 2 * plane_bytes}, width};
    const size_t top = static_cast<size_t>(layout.top);
    // In the block case this relies on shown_height being the frame's height times the scale, so
    // that the black begins right after the last block.
    const size_t bottom = top + static_cast<size_t>(layout.shown_height);
    fill_rows(planes, 0, top, black);
    const YuvRow row = yuv_row_fastest();
    if (layout.sharp)
        for (int32_t y = 0; y < layout.shown_height; ++y) write_sharp_row(frame, layout, y, table, planes, black);
    else
        for (int32_t y = 0; y < frame.height; ++y) write_row(frame, layout, y, table, row, planes, black);
    fill_rows(planes, bottom, height - bottom, black);
}
