// No system here starts the program as its screensaver by its file's name: the X
// screensaver goes by the program's own options.
#include "platform/i_saver.h"

#include <cstdio>

SaverStart i_saver_start(int, const char* const[])
{
    return {};
}

void i_saver_notice(const char*, const char* text)
{
    std::puts(text);
}
