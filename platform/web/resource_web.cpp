// The resources built into the page's program, exactly as they were built in.
#include "platform/resource_table.h"

bool i_find_resource(ResourceType type, const char* name, ResourceData* out)
{
    return find_in_resource_table(type, name, out);
}
