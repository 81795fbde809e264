#include "app/intro.h"
#include "platform/i_system.h"

int main()
{
    i_open_standard_streams();
    return run_intro();
}
