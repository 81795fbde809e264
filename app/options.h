// The intro's command line: nothing for the full-screen show, --window, --mute and
// --display N for how and where it is shown, --window-id, -root and --sound for a
// screensaver's window, or --list-displays, --help, -h or --version alone.
#pragma once
#include <cstdint>
#include <cstdio>

enum class Request {
    show,          // no arguments, or only the show's options
    print_help,    // --help or -h
    print_version, // --version
    list_displays, // --list-displays
    bad_usage,     // anything else
};

struct CommandLine {
    Request request = Request::show;
    bool in_window = false; // --window
    bool mute = false;      // --mute
    int display = 0;        // --display N: from 1, as the list numbers them; 0: the pointer's
    bool sound = false;     // --sound: the music in a screensaver's window too
    bool root = false;      // -root or --root: the show in the screen's root window
    const char* window_id = nullptr; // --window-id ID or -window-id ID, as written
    // For bad_usage: the argument at fault and what is said about it.
    const char* argument = nullptr;
    const char* before = "";
    const char* after = "";
};

CommandLine read_command_line(int argc, const char* const argv[]);

// A window's number as a screensaver daemon writes it: decimal, or hexadecimal after
// 0x; never 0. False for anything else.
bool read_window_number(const char* text, uint64_t& id);

// Answers the command line: the help or the version on `out`, a one-line usage on
// `err`, or the show as asked. Returns the process's exit status.
int run_command_line(int argc, const char* const argv[], std::FILE* out, std::FILE* err);
