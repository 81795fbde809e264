#include "tools/images/icon_file.h"

#include "tools/images/bmp_file.h"
#include "tools/images/picture.h"
#include "tools/images/png_file.h"

namespace {

constexpr int png_from_size = 256;

// The DIB of an image below 256 pixels: header, BGRA rows and mask rows, both bottom up.
std::vector<uint8_t> encode_dib(const IconImage& image)
{
    std::vector<uint8_t> rgba = icon_rgba(image);
    std::vector<uint8_t> mask(image.opaque.size());
    for (size_t i = 0; i < mask.size(); ++i) mask[i] = image.opaque[i] ? 0 : 1;
    std::vector<uint8_t> and_rows = packed_rows(mask, image.size, image.size, 1);
    size_t side = static_cast<size_t>(image.size);
    uint32_t colour_bytes = static_cast<uint32_t>(side * side * 4);

    // As tall as both sets of rows, colour and mask; no colour table.
    InfoHeader info{info_header_size, image.size, image.size * 2, 1, 32, 0,
                    colour_bytes + static_cast<uint32_t>(and_rows.size()), 0};
    uint8_t info_bytes[info_header_size];
    write_info_header(info, info_bytes);
    std::vector<uint8_t> out(info_bytes, info_bytes + info_header_size);
    for (size_t y = side; y-- > 0;) {
        for (size_t x = 0; x < side; ++x) {
            const uint8_t* pixel = &rgba[(y * side + x) * 4];
            out.insert(out.end(), {pixel[2], pixel[1], pixel[0], pixel[3]});
        }
    }
    out.insert(out.end(), and_rows.begin(), and_rows.end());
    return out;
}

} // namespace

const std::array<Rgb, 16>& standard_16_colours()
{
    static const std::array<Rgb, 16> colours{{
        {0, 0, 0}, {128, 0, 0}, {0, 128, 0}, {128, 128, 0},
        {0, 0, 128}, {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
        {128, 128, 128}, {255, 0, 0}, {0, 255, 0}, {255, 255, 0},
        {0, 0, 255}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
    }};
    return colours;
}

std::vector<uint8_t> icon_rgba(const IconImage& image)
{
    std::vector<uint8_t> rgba(image.colours.size() * 4);
    for (size_t i = 0; i < image.colours.size(); ++i) {
        if (!image.opaque[i]) continue;
        const Rgb& colour = standard_16_colours()[image.colours[i]];
        rgba[4 * i] = colour.red;
        rgba[4 * i + 1] = colour.green;
        rgba[4 * i + 2] = colour.blue;
        rgba[4 * i + 3] = 255;
    }
    return rgba;
}

std::vector<uint8_t> encode_icon_image(const IconImage& image)
{
    if (image.size < png_from_size) return encode_dib(image);
    return encode_png_rgba(image.size, image.size, icon_rgba(image));
}

std::vector<uint8_t> encode_ico(const std::vector<IconImage>& images)
{
    std::vector<std::vector<uint8_t>> encoded;
    for (const IconImage& image : images) encoded.push_back(encode_icon_image(image));

    std::vector<uint8_t> out;
    put_le(out, 0, 2);
    put_le(out, 1, 2); // type: icon
    put_le(out, static_cast<uint32_t>(images.size()), 2);
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        // A side of 256 is written as 0.
        out.push_back(static_cast<uint8_t>(images[i].size));
        out.push_back(static_cast<uint8_t>(images[i].size));
        out.push_back(0); // colours: none counted above 8 bits
        out.push_back(0);
        put_le(out, 1, 2);  // planes
        put_le(out, 32, 2); // bits per pixel
        put_le(out, static_cast<uint32_t>(encoded[i].size()), 4);
        put_le(out, offset, 4);
        offset += static_cast<uint32_t>(encoded[i].size());
    }
    for (const std::vector<uint8_t>& image : encoded) out.insert(out.end(), image.begin(), image.end());
    return out;
}
