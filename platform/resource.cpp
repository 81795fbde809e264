#include "platform/i_resource.h"
#include "platform/resource_table.h"

#include <array>
#include <cstring>
#include <string>

namespace {

std::array<std::string, 16> hidden_names;

bool hidden(const char* name)
{
    for (const auto& h : hidden_names)
        if (!h.empty() && h == name) return true;
    return false;
}

} // namespace

bool i_find_resource(ResourceType type, const char* name, ResourceData* out)
{
    if (!name || hidden(name)) return false;
    for (size_t i = 0; i < resource_count; ++i) {
        const ResourceEntry& entry = resource_table[i];
        if (entry.type == type && std::strcmp(entry.name, name) == 0) {
            *out = {entry.data, entry.size};
            return true;
        }
    }
    return false;
}

void i_hide_resource(const char* name)
{
    for (auto& h : hidden_names) {
        if (h.empty()) {
            h = name;
            return;
        }
    }
}

void i_unhide_resources()
{
    for (auto& h : hidden_names) h.clear();
}
