#include "app/options.h"
#include "app/intro.h"
#include "platform/i_window.h"

#include <cerrno>
#include <cstring>

namespace {

constexpr const char* usage = "usage: marivane [--window | --help | --version]";

constexpr const char* help_text =
    "usage: marivane [--window | --help | --version]\n"
    "A 640x480 demo intro in 256 colours with tracker music, shown full screen.\n"
    "Escape or a left click starts the farewell; it always exits with status 0.\n"
    "\n"
    "  --window   show it in a resizable window (1280x960, or 640x480 where that\n"
    "             does not fit) instead of full screen\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n";

struct OptionName {
    const char* name;
    Request request;
};

constexpr OptionName option_names[] = {
    {"--window", Request::show_in_window},
    {"--help", Request::print_help},
    {"--version", Request::print_version},
};

// The argument as typed, but short and with nothing that a terminal would act on.
void print_argument(std::FILE* err, const char* argument)
{
    constexpr size_t longest = 40;
    size_t length = std::strlen(argument);
    for (size_t i = 0; i < length && i < longest; ++i) {
        unsigned char c = static_cast<unsigned char>(argument[i]);
        std::fputc(c >= 0x20 && c < 0x7f ? c : '?', err);
    }
    if (length > longest) std::fputs("...", err);
}

Request option_request(const char* argument)
{
    for (const OptionName& option : option_names)
        if (std::strcmp(argument, option.name) == 0) return option.request;
    return Request::bad_usage;
}

int answer_bad_usage(int argc, const char* const argv[], std::FILE* err)
{
    for (int i = 1; i < argc; ++i) {
        if (option_request(argv[i]) != Request::bad_usage) continue;
        std::fputs("marivane: unknown argument '", err);
        print_argument(err, argv[i]);
        std::fprintf(err, "'; %s\n", usage);
        return 2;
    }
    std::fprintf(err, "marivane: one option at most; %s\n", usage);
    return 2;
}

// A help or version that did not reach its reader (a full disk, a closed pipe) is a
// failure, said in one line.
int finish_output(std::FILE* out, std::FILE* err)
{
    if (std::fflush(out) == 0 && !std::ferror(out)) return 0;
    std::fprintf(err, "marivane: standard output cannot be written (%s)\n", std::strerror(errno));
    return 1;
}

} // namespace

Request read_command_line(int argc, const char* const argv[])
{
    if (argc <= 1) return Request::show_full_screen;
    if (argc > 2) return Request::bad_usage;
    return option_request(argv[1]);
}

int run_command_line(int argc, const char* const argv[], std::FILE* out, std::FILE* err)
{
    switch (read_command_line(argc, argv)) {
    case Request::print_help:
        std::fputs(help_text, out);
        return finish_output(out, err);
    case Request::print_version:
        std::fprintf(out, "marivane %s\n", MARIVANE_VERSION);
        return finish_output(out, err);
    case Request::bad_usage:
        return answer_bad_usage(argc, argv, err);
    case Request::show_in_window:
        i_set_window_mode(window_framed);
        return run_intro();
    case Request::show_full_screen:
        break;
    }
    return run_intro();
}
