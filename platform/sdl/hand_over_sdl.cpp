#include "platform/i_system.h"

void i_hand_over(const char* name)
{
    i_exec_replace(name);
}
