/*
 * Feeds command lines to read_saver_line and checks the request and host number it returns. A case
 * holds only what follows the program's name; the loop puts a name in front, as argv has one, and
 * passes the full count. The host is nonzero only with a preview, and a preview without a usable
 * number turns into the settings with host 0.
 */
#include "platform/shared/saver_line.h"

#include <gtest/gtest.h>

#include <vector>

// What each way Windows (and a user at a prompt) starts a screensaver asks for.
TEST(SaverLine, EachFormAsksForItsRequest)
{
    struct Case {
        std::vector<const char*> arguments; // after the program's name
        SaverRequest request;
        uintptr_t host;
    };
    // 18446744073709551615 is 2^64 - 1, the largest host where uintptr_t has 64 bits; one more
    // overflows and must be refused, not wrapped to 0 or clamped.
    const Case cases[] = {
        {{"/s"}, SaverRequest::full_screen, 0},
        {{"/S"}, SaverRequest::full_screen, 0},
        {{"-s"}, SaverRequest::full_screen, 0},
        {{"/s", "extra"}, SaverRequest::full_screen, 0},
        {{"/p", "1234"}, SaverRequest::preview, 1234},
        {{"/P:66770"}, SaverRequest::preview, 66770},
        {{"-p", "18446744073709551615"}, SaverRequest::preview, UINTPTR_MAX},
        {{}, SaverRequest::settings, 0},
        {{"/c"}, SaverRequest::settings, 0},
        {{"/c:4242"}, SaverRequest::settings, 0},
        // Whatever else comes: the settings' box, never a show nobody asked for.
        {{"/a"}, SaverRequest::settings, 0},
        {{"/sx"}, SaverRequest::settings, 0},
        {{"s"}, SaverRequest::settings, 0},
        {{""}, SaverRequest::settings, 0},
        {{"/"}, SaverRequest::settings, 0},
        {{"/p"}, SaverRequest::settings, 0},
        {{"/p", "0"}, SaverRequest::settings, 0},
        {{"/p", "12ab"}, SaverRequest::settings, 0},
        {{"/p:"}, SaverRequest::settings, 0},
        {{"/p", "-5"}, SaverRequest::settings, 0},
        {{"/p", "18446744073709551616"}, SaverRequest::settings, 0},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv{"marivane.scr"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        SaverStart start = read_saver_line(static_cast<int>(argv.size()), argv.data());
        // Brackets keep an empty argument visible in a failure message, as [].
        std::string line;
        for (const char* argument : c.arguments) line += std::string(" [") + argument + "]";
        EXPECT_EQ(start.request, c.request) << line;
        EXPECT_EQ(start.host, c.host) << line;
    }
}
