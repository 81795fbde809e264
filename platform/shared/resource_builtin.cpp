// The resources built into the program, exactly as they were built in.
#include "platform/shared/resource_table.h"

bool i_find_resource(ResourceType type, const char* name, ResourceData* out)
{
    return find_in_resource_table(type, name, out);
}
