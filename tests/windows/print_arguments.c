/* Stands in for ffmpeg in the printed command's check: writes each argument after
   the program's name on a line of its own, in UTF-8, read from the command line
   with CommandLineToArgvW as ffmpeg reads its own. */
#include <stdio.h>
#include <windows.h>

int main(void)
{
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments) return 1;
    for (int i = 1; i < count; ++i) {
        char text[4096];
        if (!WideCharToMultiByte(CP_UTF8, 0, arguments[i], -1, text, sizeof text, NULL, NULL)) return 1;
        printf("%s\n", text);
    }
    LocalFree(arguments);
    return 0;
}
