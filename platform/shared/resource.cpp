/*
 * Scans the table in order for an entry whose type and exact, case-sensitive name both match;
 * without one, `out` stays untouched.
 */
#include "platform/shared/resource_table.h"

#include <cstring>

bool find_in_resource_table(ResourceType type, const char* name, ResourceData* out)
{
    if (!name) return false;
    for (size_t i = 0; i < resource_count; ++i) {
        const ResourceEntry& entry = resource_table[i];
        if (entry.type == type && std::strcmp(entry.name, name) == 0) {
            *out = {entry.data, entry.size};
            return true;
        }
    }
    return false;
}
