/*
 * Turns the command line into a start request from the first argument and, for a bare preview
 * switch, the second. Whatever fails a check ends as the settings request.
 */
#include "platform/shared/saver_line.h"

#include <cstring>

namespace {

// A window handle in decimal, all digits and not zero; 0 otherwise.
uintptr_t read_handle(const char* text)
{
    if (!text || !*text) return 0;
    uintptr_t value = 0;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9') return 0;
        uintptr_t digit = static_cast<uintptr_t>(*c - '0');
        // Tested before multiplying so the value cannot wrap: with 32-bit handles, 429496729 still
        // takes a 5 but not a 6.
        if (value > (UINTPTR_MAX - digit) / 10) return 0;
        value = value * 10 + digit;
    }
    return value;
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

SaverStart read_saver_line(int argc, const char* const argv[])
{
    SaverStart settings{SaverRequest::settings, 0};
    if (argc < 2) return settings;
    const char* word = argv[1];
    if (word[0] != '/' && word[0] != '-') return settings;
    const char letter = lower(word[1]);
    // After a lone "/" this stays on the terminator instead of stepping past it.
    const char* rest = word[1] ? word + 2 : word + 1;
    if (letter == 's' && *rest == '\0') return {SaverRequest::full_screen, 0};
    if (letter != 'p') return settings;
    uintptr_t host = 0;
    if (*rest == ':')
        host = read_handle(rest + 1);
    else if (*rest == '\0' && argc > 2)
        host = read_handle(argv[2]);
    if (host == 0) return settings;
    return {SaverRequest::preview, host};
}
