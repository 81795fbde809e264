#include "app/options.h"
#include "platform/i_system.h"

#include <cstdio>

int main(int argc, char* argv[])
{
    i_open_standard_streams();
    i_utf8_arguments(argc, argv);
    i_ignore_write_signals();
    return run_command_line(argc, argv, stdout, stderr);
}
