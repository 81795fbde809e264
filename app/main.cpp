#include "app/intro.h"

int main()
{
    return run_intro();
}
