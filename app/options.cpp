#include "app/options.h"
#include "app/intro.h"
#include "app/saver_start.h"
#include "music/music.h"
#include "platform/i_window.h"

#include <cerrno>
#include <cstring>

namespace {

constexpr const char* usage = "usage: marivane [--window] [--mute] | --help | --version";

constexpr const char* help_text =
    "usage: marivane [--window] [--mute] | --help | --version\n"
    "A 640x480 demo intro in 256 colours with tracker music, shown full screen.\n"
    "Escape or a left click starts the farewell; it always exits with status 0.\n"
    "\n"
    "  --window    show it in a resizable window (1280x960, or 640x480 where that\n"
    "              does not fit) instead of full screen\n"
    "  --mute      show it without sound: no audio output is opened and the music\n"
    "              is never unpacked to a temporary file; the show is the same\n"
    "  --help, -h  print this help and exit\n"
    "  --version   print the version and exit\n";

struct OptionName {
    const char* name;
    Request request;
    bool CommandLine::*flag; // the show's options; null for those that stand alone
};

constexpr OptionName option_names[] = {
    {"--window", Request::show, &CommandLine::in_window},
    {"--mute", Request::show, &CommandLine::mute},
    {"--help", Request::print_help, nullptr},
    {"-h", Request::print_help, nullptr},
    {"--version", Request::print_version, nullptr},
};

const OptionName* find_option(const char* argument)
{
    for (const OptionName& option : option_names)
        if (std::strcmp(argument, option.name) == 0) return &option;
    return nullptr;
}

CommandLine refused(const char* argument, const char* before, const char* after)
{
    CommandLine line;
    line.request = Request::bad_usage;
    line.argument = argument;
    line.before = before;
    line.after = after;
    return line;
}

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

int answer_bad_usage(const CommandLine& line, std::FILE* err)
{
    std::fprintf(err, "marivane: %s", line.before);
    print_argument(err, line.argument);
    std::fprintf(err, "%s; %s\n", line.after, usage);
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

int run_show(const CommandLine& line)
{
    if (line.in_window) i_set_window_mode(window_framed);
    music_muted = line.mute;
    return run_intro();
}

} // namespace

CommandLine read_command_line(int argc, const char* const argv[])
{
    // An unknown word is named first, wherever it stands.
    for (int i = 1; i < argc; ++i)
        if (!find_option(argv[i])) return refused(argv[i], "unknown argument '", "'");
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        const OptionName& option = *find_option(argv[i]);
        if (!option.flag) {
            if (argc > 2) return refused(argv[i], "'", "' takes no other argument");
            line.request = option.request;
        } else if (line.*option.flag) {
            return refused(argv[i], "'", "' is given twice");
        } else {
            line.*option.flag = true;
        }
    }
    return line;
}

int run_command_line(int argc, const char* const argv[], std::FILE* out, std::FILE* err)
{
    if (SaverStart saver = i_saver_start(argc, argv); saver.request != SaverRequest::none) return run_saver(saver);
    CommandLine line = read_command_line(argc, argv);
    switch (line.request) {
    case Request::print_help:
        std::fputs(help_text, out);
        return finish_output(out, err);
    case Request::print_version:
        std::fprintf(out, "marivane %s\n", MARIVANE_VERSION);
        return finish_output(out, err);
    case Request::bad_usage:
        return answer_bad_usage(line, err);
    case Request::show:
        break;
    }
    return run_show(line);
}
