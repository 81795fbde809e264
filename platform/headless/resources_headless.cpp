// The built-in resources, less the ones a test has hidden to play a program whose
// build lacks them.
#include "platform/headless/headless.h"
#include "platform/resource_table.h"

#include <array>
#include <cstring>

namespace {

constexpr size_t max_hidden = 16;
std::array<const char*, max_hidden> hidden_names{};

bool hidden(const char* name)
{
    for (const char* h : hidden_names)
        if (h && std::strcmp(h, name) == 0) return true;
    return false;
}

} // namespace

bool i_find_resource(ResourceType type, const char* name, ResourceData* out)
{
    if (!name || hidden(name)) return false;
    return find_in_resource_table(type, name, out);
}

void headless_hide_resource(const char* name)
{
    for (const char*& h : hidden_names) {
        if (!h) {
            h = name;
            return;
        }
    }
}

void headless_unhide_resources()
{
    hidden_names.fill(nullptr);
}
