// The resources built into the executable, found by type and name ("#100" for a number).
#pragma once
#include <cstddef>
#include <cstdint>

enum ResourceType : int32_t {
    resource_bitmap = 2,
    resource_icon = 3,
    resource_rcdata = 10,
    resource_group_icon = 14,
};

struct ResourceData {
    const uint8_t* data;
    size_t size;
};

// True and the bytes when found; bitmaps come without their 14-byte file header.
bool i_find_resource(ResourceType type, const char* name, ResourceData* out);
