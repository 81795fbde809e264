#include "display/icon.h"
#include "display/dib.h"
#include "platform/i_resource.h"

#include <cstdio>

namespace {

constexpr int32_t icon_side = 32;
constexpr size_t group_header = 6;
constexpr size_t group_entry = 14;

// The icon image of 32 pixels: a 32-bit picture of twice its height (BGRA rows,
// bottom row first, then a 1-bit mask that the alpha makes redundant).
bool decode_icon_image(const ResourceData& image, IconPixels* out)
{
    if (image.size < info_header_size) return false;
    InfoHeader header = read_info_header(image.data);
    if (header.size != info_header_size || header.width != icon_side || header.height != 2 * icon_side ||
        header.bit_count != 32)
        return false;
    size_t stride = 4 * icon_side;
    if (header.size + stride * icon_side > image.size) return false;
    for (int32_t y = 0; y < icon_side; ++y) {
        const uint8_t* row = image.data + header.size + static_cast<size_t>(icon_side - 1 - y) * stride;
        for (int32_t x = 0; x < icon_side; ++x) {
            const uint8_t* bgra = row + 4 * x;
            out->argb[y * icon_side + x] =
                uint32_t(bgra[3]) << 24 | uint32_t(bgra[2]) << 16 | uint32_t(bgra[1]) << 8 | bgra[0];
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
