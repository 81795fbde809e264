// The intro's command line: nothing for the full-screen show, or one of a few options.
#pragma once
#include <cstdio>

enum class Request {
    show_full_screen, // no arguments
    show_in_window,   // --window
    print_help,       // --help
    print_version,    // --version
    bad_usage,        // anything else
};

Request read_command_line(int argc, const char* const argv[]);

// Answers the command line: the help or the version on `out`, a one-line usage on
// `err`, or the show in the asked window mode. Returns the process's exit status.
int run_command_line(int argc, const char* const argv[], std::FILE* out, std::FILE* err);
