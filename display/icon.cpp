#include "display/icon.h"
#include "display/dib.h"
#include "platform/i_resource.h"

#include <cstdio>

namespace {

constexpr int32_t icon_side = 32;
constexpr size_t group_header = 6;
constexpr size_t group_entry = 14;

// The icon image with the given number: a 4-bit picture of twice its height (the
// colour rows, then a 1-bit transparency mask), bottom row first.
bool decode_icon_image(const ResourceData& image, IconPixels* out)
{
    if (image.size < 40) return false;
    uint32_t header = read_u32(image.data);
    int32_t width = static_cast<int32_t>(read_u32(image.data + 4));
    int32_t height = static_cast<int32_t>(read_u32(image.data + 8));
    uint16_t bits = read_u16(image.data + 14);
    if (header != 40 || width != icon_side || height != 2 * icon_side || bits != 4) return false;
    size_t table = header, colours = table + 16 * 4;
    size_t colour_stride = 16, mask_stride = 4;
    size_t mask = colours + colour_stride * icon_side;
    if (mask + mask_stride * icon_side > image.size) return false;
    for (int32_t y = 0; y < icon_side; ++y) {
        size_t row = static_cast<size_t>(icon_side - 1 - y);
        for (int32_t x = 0; x < icon_side; ++x) {
            uint8_t pair = image.data[colours + row * colour_stride + x / 2];
            uint8_t index = x % 2 ? pair & 15 : pair >> 4;
            const uint8_t* quad = image.data + table + 4 * index;
            bool clear = image.data[mask + row * mask_stride + x / 8] & (0x80 >> (x % 8));
            out->argb[y * icon_side + x] =
                (clear ? 0u : 0xFF000000u) | uint32_t(quad[2]) << 16 | uint32_t(quad[1]) << 8 | quad[0];
        }
    }
    return true;
}

} // namespace

bool load_window_icon(IconPixels* out)
{
    ResourceData group{};
    if (!i_find_resource(resource_group_icon, "#101", &group) || group.size < group_header) return false;
    uint16_t count = read_u16(group.data + 4);
    for (uint16_t i = 0; i < count; ++i) {
        size_t at = group_header + group_entry * i;
        if (at + group_entry > group.size) return false;
        if (group.data[at] != icon_side || group.data[at + 1] != icon_side) continue;
        char name[16];
        std::snprintf(name, sizeof name, "#%u", unsigned(read_u16(group.data + at + 12)));
        ResourceData image{};
        return i_find_resource(resource_icon, name, &image) && decode_icon_image(image, out);
    }
    return false;
}
