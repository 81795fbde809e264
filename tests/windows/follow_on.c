/* The follow-on program for the hand-over check: writes into started.txt, in the
   folder it was started in, the length of its command line, its command line,
   whether a window named Marivane is still there, and its working folder. */
#include <stdio.h>
#include <wchar.h>
#include <windows.h>

int main(void)
{
    const wchar_t* command_line = GetCommandLineW();
    wchar_t folder[MAX_PATH];
    DWORD length = GetCurrentDirectoryW(MAX_PATH, folder);
    FILE* out = _wfopen(L"started.txt", L"w");
    if (!out) return 1;
    fwprintf(out, L"%u\n[%ls]\n%d\n%ls\n", (unsigned)wcslen(command_line), command_line,
             FindWindowW(NULL, L"Marivane") != NULL, length ? folder : L"?");
    fclose(out);
    return 0;
}
