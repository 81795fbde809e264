#include "app/options.h"

#include <cstdio>

int main(int argc, char* argv[])
{
    return run_command_line(argc, argv, stdout, stderr);
}
