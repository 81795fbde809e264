#include "app/options.h"
#include "app/intro.h"
#include "app/window.h"
#include "app/saver_start.h"
#include "music/music.h"
#include "platform/i_window.h"

#include <cerrno>
#include <cstring>

namespace {

constexpr const char* usage =
    "usage: marivane [--window] [--mute] [--display N] | (--window-id ID | -root) [--sound] | --list-displays | --help | --version";

constexpr const char* help_text =
    "usage: marivane [--window] [--mute] [--display N] | (--window-id ID | -root) [--sound] | --list-displays | --help | --version\n"
    "A 640x480 demo intro in 256 colours with tracker music, shown full screen.\n"
    "Escape or a left click starts the farewell; it always exits with status 0.\n"
    "Alt+Enter or F11 switches between full screen and a window; F12 saves the frame\n"
    "shown as a PNG in the pictures folder.\n"
    "\n"
    "  --window    show it in a resizable window (1280x960, or 640x480 where that\n"
    "              does not fit) instead of full screen\n"
    "  --mute      show it without sound: no audio output is opened and the music\n"
    "              is never unpacked to a temporary file; the show is the same\n"
    "  --display N show it on monitor N (as --list-displays numbers them) instead of\n"
    "              the one the pointer is on\n"
    "  --list-displays  print the monitors, one a line, and exit\n"
    "  --window-id ID, -window-id ID\n"
    "              draw into the X window ID (decimal or 0x hex) as a screensaver:\n"
    "              at its size, silent, no key or click ends it, SIGTERM does; the\n"
    "              daemon's XSCREENSAVER_WINDOW does the same without an option\n"
    "  -root, --root\n"
    "              the same in the screen's root window\n"
    "  --sound     play the music in a screensaver's window too\n"
    "  --help, -h  print this help and exit\n"
    "  --version   print the version and exit\n";

struct OptionName {
    const char* name;
    Request request;
    bool CommandLine::*flag; // the show's options; null for those that stand alone
    bool takes_number = false; // followed by its value (--display N, --window-id ID)
};

constexpr OptionName option_names[] = {
    {"--window", Request::show, &CommandLine::in_window},
    {"--mute", Request::show, &CommandLine::mute},
    {"--display", Request::show, nullptr, true},
    {"--list-displays", Request::list_displays, nullptr},
    {"--sound", Request::show, &CommandLine::sound},
    {"-root", Request::show, &CommandLine::root},
    {"--root", Request::show, &CommandLine::root}, // as the daemon rewrites -root
    {"--window-id", Request::show, nullptr, true},
    {"-window-id", Request::show, nullptr, true},
    {"--help", Request::print_help, nullptr},
    {"-h", Request::print_help, nullptr},
    {"--version", Request::print_version, nullptr},
};

bool names_window_id(const char* argument)
{
    return std::strcmp(argument, "--window-id") == 0 || std::strcmp(argument, "-window-id") == 0;
}

const OptionName* find_option(const char* argument)
{
    for (const OptionName& option : option_names)
        if (std::strcmp(argument, option.name) == 0) return &option;
    return nullptr;
}

// The word after --display is its number, whatever it says.
bool is_number_word(int i, const char* const argv[])
{
    const OptionName* before = i > 1 ? find_option(argv[i - 1]) : nullptr;
    return before && before->takes_number && !(i > 2 && is_number_word(i - 1, argv));
}

// A monitor's number as the list prints them: 1 and up, in digits only.
bool read_display_number(const char* text, int& number)
{
    constexpr int largest = 9999;
    number = 0;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9' || number > largest / 10) return false;
        number = number * 10 + (*c - '0');
    }
    return number > 0;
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

int list_displays(std::FILE* out, std::FILE* err)
{
    DisplayBounds displays[max_displays];
    const int count = i_read_displays(displays, max_displays);
    if (count < 0) return 1;
    for (int i = 0; i < count && i < max_displays; ++i)
        std::fprintf(out, "%d: %dx%d at %d,%d (%s)\n", i + 1, displays[i].width, displays[i].height, displays[i].x,
                     displays[i].y, displays[i].name);
    return finish_output(out, err);
}

// The monitor asked for, where the desktop has it; else false and the exit status: 2
// for a number it does not have, 0 without a display at all, as the show ends then.
bool choose_display(int number, std::FILE* err, int& status)
{
    if (number == 0) return true;
    DisplayBounds displays[max_displays];
    const int count = i_read_displays(displays, max_displays);
    status = count < 0 ? 0 : 2;
    if (count < 0) return false;
    if (number > count) {
        std::fprintf(err, "marivane: there is no display %d: this desktop has %d (--list-displays shows them)\n",
                     number, count);
        return false;
    }
    i_set_display(number - 1);
    return true;
}

// The window named on the command line, else the one the daemon hands over, else
// (-root) the root window; null when the show has a window of its own.
const char* given_window_text(const CommandLine& line)
{
    if (line.window_id) return line.window_id;
    if (const char* daemon = i_daemon_window()) return daemon;
    return line.root ? "" : nullptr;
}

// A window of another program's: there, or said why not in one line (status 2).
int take_given_window(const char* text)
{
    uint64_t id = 0;
    if (*text && !read_window_number(text, id)) {
        std::fputs("marivane: window id '", stderr);
        print_argument(stderr, text);
        std::fputs("' is not a window's number (decimal, or hexadecimal after 0x)\n", stderr);
        return 2;
    }
    if (const char* problem = i_give_window(id)) {
        std::fputs("marivane: ", stderr);
        if (*text) {
            std::fputs("window ", stderr);
            print_argument(stderr, text);
        } else {
            std::fputs("the root window", stderr);
        }
        std::fprintf(stderr, " cannot be drawn into: %s\n", problem);
        return 2;
    }
    i_set_window_mode(window_given);
    in_given_window = true;
    return 0;
}

int run_show(const CommandLine& line, std::FILE* err)
{
    if (const char* given = given_window_text(line)) {
        if (int status = take_given_window(given)) return status;
        music_muted = line.mute || !line.sound;
    } else {
        if (int status = 0; !choose_display(line.display, err, status)) return status;
        if (line.in_window) i_set_window_mode(window_framed);
        music_muted = line.mute;
    }
    return run_intro();
}

} // namespace

bool read_window_number(const char* text, uint64_t& id)
{
    const bool hex = text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* digits = hex ? text + 2 : text;
    if (!*digits || std::strlen(digits) > (hex ? 16 : 19)) return false;
    uint64_t value = 0;
    for (const char* c = digits; *c; ++c) {
        const int digit = *c >= '0' && *c <= '9'   ? *c - '0'
                          : hex && *c >= 'a' && *c <= 'f' ? *c - 'a' + 10
                          : hex && *c >= 'A' && *c <= 'F' ? *c - 'A' + 10
                                                          : -1;
        if (digit < 0) return false;
        value = value * (hex ? 16 : 10) + static_cast<uint64_t>(digit);
    }
    if (value == 0) return false;
    id = value;
    return true;
}

CommandLine read_command_line(int argc, const char* const argv[])
{
    // An unknown word is named first, wherever it stands; the value after --display or
    // a window id's option is no word, whatever it says.
    for (int i = 1; i < argc; ++i)
        if (!is_number_word(i, argv) && !find_option(argv[i])) return refused(argv[i], "unknown argument '", "'");
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        const OptionName& option = *find_option(argv[i]);
        if (names_window_id(argv[i])) {
            if (line.window_id) return refused(argv[i], "'", "' is given twice");
            if (i + 1 == argc) return refused(argv[i], "'", "' needs a window's number");
            line.window_id = argv[++i];
        } else if (option.takes_number) {
            if (line.display != 0) return refused(argv[i], "'", "' is given twice");
            if (i + 1 == argc) return refused(argv[i], "'", "' needs a display's number");
            if (!read_display_number(argv[++i], line.display))
                return refused(argv[i], "'--display ", "' is not a display's number");
        } else if (!option.flag) {
            if (argc > 2) return refused(argv[i], "'", "' takes no other argument");
            line.request = option.request;
        } else if (line.*option.flag) {
            return refused(argv[i], "'", "' is given twice");
        } else {
            line.*option.flag = true;
        }
    }
    if (line.in_window && (line.window_id || line.root))
        return refused("--window", "'", "' is a window of its own, not another program's");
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
    case Request::list_displays:
        return list_displays(out, err);
    case Request::bad_usage:
        return answer_bad_usage(line, err);
    case Request::show:
        break;
    }
    return run_show(line, err);
}
