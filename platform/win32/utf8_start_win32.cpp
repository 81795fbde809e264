// The program's text at its edges on Windows: the arguments as the UTF-16 command
// line has them, turned into UTF-8 once, and a console that shows the UTF-8 the
// program prints. Files and pipes get those UTF-8 bytes as they are.
#include "platform/i_system.h"
#include "platform/win32/text_win32.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <vector>
#include <windows.h>

namespace {

struct Utf8Start {
    std::vector<std::string> arguments;
    std::vector<char*> pointers;
    UINT console_page = 0; // the console's own output code page, given back at the end
};
Utf8Start start;

void console_stream(std::FILE* stream)
{
    _setmode(_fileno(stream), _O_BINARY);
    std::setvbuf(stream, nullptr, _IOFBF, BUFSIZ);
}

// Before the runtime's own flush at the end: what is still buffered goes out first.
void restore_console_page()
{
    std::fflush(stdout);
    std::fflush(stderr);
    SetConsoleOutputCP(start.console_page);
}

bool on_console(int fd)
{
    DWORD mode = 0;
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

// The console decodes what is written to it in its output code page, the OEM one
// unless set: UTF-8 for this program's run, the console's own again after. The
// runtime is to hand the bytes over as they are (in text mode Wine's converts them
// from the ANSI code page) and each character whole (a byte a write leaves nothing
// to decode): binary, and buffered, a message going out when the stream is flushed
// (the progress line is; the other lines come as the run ends).
void console_shows_utf8()
{
    bool out = on_console(1), err = on_console(2);
    if (!out && !err) return;
    UINT page = GetConsoleOutputCP();
    if (page == 0 || !SetConsoleOutputCP(CP_UTF8)) return;
    if (page != CP_UTF8) {
        start.console_page = page;
        std::atexit(restore_console_page);
    }
    if (out) console_stream(stdout);
    if (err) console_stream(stderr);
}

} // namespace

void i_utf8_arguments(int& argc, char**& argv)
{
    console_shows_utf8();
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) return; // the narrow ones are all there is
    start.arguments.clear();
    for (int i = 0; i < count; ++i) start.arguments.push_back(utf8_from_wide(wide[i]));
    LocalFree(wide);
    start.pointers.clear();
    for (std::string& argument : start.arguments) start.pointers.push_back(argument.data());
    start.pointers.push_back(nullptr);
    argc = count;
    argv = start.pointers.data();
}
