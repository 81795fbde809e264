// The program's name that its lines on standard error start with: the same rule on
// every system.
#include "platform/i_system.h"

namespace {

const char* program_name = "marivane";

} // namespace

void i_name_program(const char* name)
{
    program_name = name;
}

const char* i_program_name()
{
    return program_name;
}
