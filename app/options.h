// The intro's command line: nothing for the full-screen show, --window, --mute and
// --display N for how and where it is shown, or --list-displays, --help, -h or
// --version alone.
#pragma once
#include <cstdio>

enum class Request {
    show,          // no arguments, or only --window, --mute and --display N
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
    // For bad_usage: the argument at fault and what is said about it.
    const char* argument = nullptr;
    const char* before = "";
    const char* after = "";
};

CommandLine read_command_line(int argc, const char* const argv[]);

// Answers the command line: the help or the version on `out`, a one-line usage on
// `err`, or the show as asked. Returns the process's exit status.
int run_command_line(int argc, const char* const argv[], std::FILE* out, std::FILE* err);
