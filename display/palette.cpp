#include "display/palette.h"
#include "display/display.h"
#include "platform/i_resource.h"

#include <cstdio>

namespace {

constexpr uint32_t info_header_size = 40;
constexpr size_t file_header_size = 14;

// 0 when the header is too small or the pixels have more than 8 bits.
int32_t colour_count(uint32_t header_size, uint16_t bit_count, uint32_t colours_used)
{
    if (header_size < info_header_size || bit_count > 8) return 0;
    if (colours_used != 0) return colours_used > 256 ? 256 : static_cast<int32_t>(colours_used);
    return 1 << bit_count;
}

// The resource holds the info header and then the table, at the header's own size.
void take_resource_colours(const ResourceData& resource, PaletteEntry entries[256])
{
    if (resource.size < info_header_size) return;
    uint32_t header_size = read_u32(resource.data);
    int32_t n = colour_count(header_size, read_u16(resource.data + 14), read_u32(resource.data + 32));
    for (int32_t i = 0; i < n; ++i) {
        size_t at = header_size + 4 * static_cast<size_t>(i);
        if (at + 4 > resource.size) break; // never past the data
        const uint8_t* quad = resource.data + at;
        entries[i] = {quad[2], quad[1], quad[0], 0};
    }
}

// A file: its 14-byte file header, a 40-byte info header and the table right after.
bool take_file_colours(const char* name, PaletteEntry entries[256])
{
    std::FILE* file = std::fopen(name, "rb");
    if (!file) return false;
    uint8_t headers[file_header_size + info_header_size];
    uint8_t table[256 * 4];
    size_t got = std::fread(headers, 1, sizeof headers, file);
    size_t table_bytes = got == sizeof headers ? std::fread(table, 1, sizeof table, file) : 0;
    std::fclose(file);
    if (got != sizeof headers) return true;
    const uint8_t* info = headers + file_header_size;
    uint32_t header_size = read_u32(info);
    int32_t n = header_size == info_header_size ? colour_count(header_size, read_u16(info + 14), read_u32(info + 32)) : 0;
    for (int32_t i = 0; i < n && 4 * static_cast<size_t>(i) + 4 <= table_bytes; ++i) {
        const uint8_t* quad = table + 4 * i;
        entries[i] = {quad[2], quad[1], quad[0], quad[3]};
    }
    return true;
}

} // namespace

void default_palette(PaletteEntry entries[256])
{
    for (int i = 0; i < 256; ++i)
        entries[i] = {static_cast<uint8_t>(((i >> 5) & 7) * 255 / 7), static_cast<uint8_t>(((i >> 2) & 7) * 255 / 7),
                      static_cast<uint8_t>((i & 3) * 85), 0};
}

void apply_fixed_entries(PaletteEntry entries[256])
{
    auto set = [&](int i, uint8_t r, uint8_t g, uint8_t b) { entries[i] = {r, g, b, entries[i].flags}; };
    set(64, 100, 200, 150);  // one ring band of the moire
    set(128, 75, 125, 100);  // two ring bands on top of each other
    set(250, 200, 100, 150); // the writer's page
    set(251, 15, 10, 100);   // the scene's background
}

void image_palette_entries(const char* name, PaletteEntry entries[256])
{
    default_palette(entries);
    ResourceData resource{};
    if (i_find_resource(resource_bitmap, name, &resource))
        take_resource_colours(resource, entries);
    else
        take_file_colours(name, entries);
    keep_system_entries(entries);
}

void display_palette_entries(PaletteEntry entries[256])
{
    image_palette_entries("LOGO", entries);
    apply_fixed_entries(entries);
}

Palette* load_palette_from_image(const char* name)
{
    PaletteEntry entries[256];
    image_palette_entries(name, entries);
    Palette* palette = nullptr;
    i_create_palette(entries, false, &palette);
    return palette;
}

uint8_t nearest_palette_index(const PaletteEntry entries[256], Rgb colour)
{
    int best = 0;
    int32_t best_distance = INT32_MAX;
    for (int i = 0; i < 256; ++i) {
        int32_t dr = entries[i].red - colour.red, dg = entries[i].green - colour.green, db = entries[i].blue - colour.blue;
        int32_t distance = dr * dr + dg * dg + db * db;
        if (distance < best_distance) {
            best_distance = distance;
            best = i;
        }
    }
    return static_cast<uint8_t>(best);
}

int32_t create_display_palette()
{
    PaletteEntry entries[256];
    display_palette_entries(entries);
    DrawResult result = i_create_palette(entries, true, &display.display_palette);
    i_attach_palette(display.primary_surface, display.display_palette);
    return result;
}
