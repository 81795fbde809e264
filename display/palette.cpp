#include "display/palette.h"
#include "display/display.h"
#include "platform/i_resource.h"

#include <cstdio>

namespace {

// 0 when the header is too small or the pixels have more than 8 bits.
int32_t colour_count(const InfoHeader& header)
{
    if (header.size < info_header_size || header.bit_count > 8) return 0;
    if (header.colours_used != 0) return header.colours_used > 256 ? 256 : static_cast<int32_t>(header.colours_used);
    return 1 << header.bit_count;
}

// The resource holds the info header and then the table, at the header's own size.
// The count of entries read: never past the data.
int32_t read_resource_table(const ResourceData& resource, PaletteEntry table[256])
{
    if (resource.size < info_header_size) return 0;
    InfoHeader header = read_info_header(resource.data);
    int32_t n = colour_count(header);
    int32_t read = 0;
    for (; read < n; ++read) {
        size_t at = header.size + 4 * static_cast<size_t>(read);
        if (at + 4 > resource.size) break;
        const uint8_t* quad = resource.data + at;
        table[read] = {quad[2], quad[1], quad[0], 0};
    }
    return read;
}

// A file: its file header, a 40-byte info header and the table right after.
int32_t read_file_table(const char* name, PaletteEntry table[256])
{
    std::FILE* file = std::fopen(name, "rb");
    if (!file) return 0;
    uint8_t headers[bitmap_file_header_size + info_header_size];
    uint8_t quads[256 * 4];
    size_t got = std::fread(headers, 1, sizeof headers, file);
    size_t quad_bytes = got == sizeof headers ? std::fread(quads, 1, sizeof quads, file) : 0;
    std::fclose(file);
    if (got != sizeof headers) return 0;
    InfoHeader header = read_info_header(headers + bitmap_file_header_size);
    int32_t n = header.size == info_header_size ? colour_count(header) : 0;
    int32_t read = 0;
    for (; read < n && 4 * static_cast<size_t>(read) + 4 <= quad_bytes; ++read) {
        const uint8_t* quad = quads + 4 * read;
        table[read] = {quad[2], quad[1], quad[0], quad[3]};
    }
    return read;
}

// The named image's colour table: the resource's, else the file's.
int32_t read_image_table(const char* name, PaletteEntry table[256])
{
    ResourceData resource{};
    if (i_find_resource(resource_bitmap, name, &resource)) return read_resource_table(resource, table);
    return read_file_table(name, table);
}

} // namespace

void image_palette_entries(const char* name, PaletteEntry entries[256])
{
    PaletteEntry table[256];
    image_palette_from_table(table, read_image_table(name, table), entries);
}

void display_palette_entries(PaletteEntry entries[256])
{
    PaletteEntry table[256];
    display_palette_from_table(table, read_image_table("LOGO", table), entries);
}

Palette* load_palette_from_image(const char* name)
{
    PaletteEntry entries[256];
    image_palette_entries(name, entries);
    Palette* palette = nullptr;
    i_create_palette(entries, false, &palette);
    return palette;
}

int32_t create_display_palette()
{
    PaletteEntry entries[256];
    display_palette_entries(entries);
    DrawResult result = i_create_palette(entries, true, &display.display_palette);
    i_attach_palette(display.primary_surface, display.display_palette);
    return result;
}
