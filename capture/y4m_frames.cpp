#include "capture/y4m_frames.h"

#include <cmath>
#include <cstring>

namespace {

constexpr char frame_marker[] = "FRAME\n";
constexpr size_t frame_marker_bytes = sizeof frame_marker - 1;

uint8_t round_to_byte(double value)
{
    return static_cast<uint8_t>(std::lround(value));
}

// One plane: each source row widened through the colour table, then repeated.
uint8_t* write_plane(const CapturedFrame& frame, int32_t scale, const uint8_t table[256], uint8_t* out)
{
    size_t width = static_cast<size_t>(frame.width), step = static_cast<size_t>(scale);
    size_t out_width = width * step;
    for (int32_t y = 0; y < frame.height; ++y) {
        const uint8_t* source = &frame.pixels[static_cast<size_t>(y) * width];
        uint8_t* first = out;
        // A plain byte loop: a memset call per pixel costs more than the pixel.
        if (step == 1)
            for (size_t x = 0; x < width; ++x) out[x] = table[source[x]];
        else
            for (size_t x = 0; x < width; ++x)
                for (size_t k = 0; k < step; ++k) out[x * step + k] = table[source[x]];
        out += out_width;
        for (int32_t k = 1; k < scale; ++k, out += out_width) std::memcpy(out, first, out_width);
    }
    return out;
}

} // namespace

std::string y4m_header(int32_t width, int32_t height, const FrameRate& fps)
{
    return "YUV4MPEG2 W" + std::to_string(width) + " H" + std::to_string(height) + " F" + std::to_string(fps.frames) +
           ":" + std::to_string(fps.seconds) + " Ip A1:1 C444 XCOLORRANGE=LIMITED\n";
}

YuvColour bt709_limited(uint8_t red, uint8_t green, uint8_t blue)
{
    constexpr double kr = 0.2126, kb = 0.0722, kg = 1 - kr - kb;
    double r = red / 255.0, g = green / 255.0, b = blue / 255.0;
    double luma = kr * r + kg * g + kb * b;
    return {round_to_byte(16 + 219 * luma), round_to_byte(128 + 224 * (b - luma) / (2 * (1 - kb))),
            round_to_byte(128 + 224 * (r - luma) / (2 * (1 - kr)))};
}

void encode_y4m_frame(const CapturedFrame& frame, int32_t scale, std::vector<uint8_t>& bytes)
{
    uint8_t planes[3][256];
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry& colour = frame.colours[i];
        YuvColour yuv = bt709_limited(colour.red, colour.green, colour.blue);
        planes[0][i] = yuv.y;
        planes[1][i] = yuv.u;
        planes[2][i] = yuv.v;
    }
    size_t plane_bytes = static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height) *
                         static_cast<size_t>(scale) * static_cast<size_t>(scale);
    bytes.resize(frame_marker_bytes + 3 * plane_bytes);
    std::memcpy(bytes.data(), frame_marker, frame_marker_bytes);
    uint8_t* out = bytes.data() + frame_marker_bytes;
    for (const uint8_t* table : planes) out = write_plane(frame, scale, table, out);
}
