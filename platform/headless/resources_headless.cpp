// The built-in resources, as far as the virtual device lets a build hold them.
#include "platform/headless/headless_device.h"
#include "platform/i_resource.h"
#include "platform/shared/resource_table.h"

bool i_find_resource(ResourceType type, const char* name, ResourceData* out)
{
    if (!name || !headless_device_has_resource(name)) return false;
    return find_in_resource_table(type, name, out);
}
