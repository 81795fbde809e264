// The table the resource embedder generates at build time.
#pragma once
#include "platform/i_resource.h"

#include <cstddef>
#include <cstdint>

struct ResourceEntry {
    int32_t type;       // a ResourceType
    const char* name;   // upper-case name, or "#N" for a number
    const uint8_t* data;
    size_t size;
};

extern const ResourceEntry resource_table[];
extern const size_t resource_count;

// The lookup every backend's i_find_resource makes in that table.
bool find_in_resource_table(ResourceType type, const char* name, ResourceData* out);
