#include "images/icon_file.h"

#include "images/bmp_file.h"
#include "images/picture.h"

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

std::vector<uint8_t> encode_icon_image(const IconImage& image)
{
    // Transparent pixels hold colour 0 so that the XOR step leaves the screen as it was.
    std::vector<uint8_t> colours = image.colours;
    std::vector<uint8_t> mask(image.opaque.size());
    for (size_t i = 0; i < mask.size(); ++i) {
        mask[i] = image.opaque[i] ? 0 : 1;
        if (!image.opaque[i]) colours[i] = 0;
    }
    std::vector<uint8_t> xor_rows = packed_rows(colours, image.size, image.size, 4);
    std::vector<uint8_t> and_rows = packed_rows(mask, image.size, image.size, 1);

    std::vector<uint8_t> out;
    put_le(out, 40, 4);
    put_le(out, static_cast<uint32_t>(image.size), 4);
    put_le(out, static_cast<uint32_t>(image.size) * 2, 4);
    put_le(out, 1, 2);
    put_le(out, 4, 2);
    put_le(out, 0, 4);
    put_le(out, static_cast<uint32_t>(xor_rows.size() + and_rows.size()), 4);
    put_le(out, 0, 4);
    put_le(out, 0, 4);
    put_le(out, 16, 4);
    put_le(out, 0, 4);
    for (const Rgb& colour : standard_16_colours()) {
        out.push_back(colour.blue);
        out.push_back(colour.green);
        out.push_back(colour.red);
        out.push_back(0);
    }
    out.insert(out.end(), xor_rows.begin(), xor_rows.end());
    out.insert(out.end(), and_rows.begin(), and_rows.end());
    return out;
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
        out.push_back(static_cast<uint8_t>(images[i].size));
        out.push_back(static_cast<uint8_t>(images[i].size));
        out.push_back(16); // colours
        out.push_back(0);
        put_le(out, 1, 2); // planes
        put_le(out, 4, 2); // bits per pixel
        put_le(out, static_cast<uint32_t>(encoded[i].size()), 4);
        put_le(out, offset, 4);
        offset += static_cast<uint32_t>(encoded[i].size());
    }
    for (const std::vector<uint8_t>& image : encoded) out.insert(out.end(), image.begin(), image.end());
    return out;
}
