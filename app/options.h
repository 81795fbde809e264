// The intro's command line: nothing for the full-screen show, --window and --mute for
// how it is shown, or --help, -h or --version alone.
#pragma once
#include <cstdio>

enum class Request {
    show,          // no arguments, or only --window and --mute
    print_help,    // --help or -h
    print_version, // --version
    bad_usage,     // anything else
};

struct CommandLine {
    Request request = Request::show;
    bool in_window = false; // --window
    bool mute = false;      // --mute
    // For bad_usage: the argument at fault and what is said about it.
    const char* argument = nullptr;
    const char* before = "";
    const char* after = "";
};

CommandLine read_command_line(int argc, const char* const argv[]);

// Answers the command line: the help or the version on `out`, a one-line usage on
// `err`, or the show as asked. Returns the process's exit status.
int run_command_line(int argc, const char* const argv[], std::FILE* out, std::FILE* err);
