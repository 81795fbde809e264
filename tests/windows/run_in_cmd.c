/* Runs a command line as typed at cmd.exe's prompt: cmd /c with the text of a file,
   UTF-8, character for character (started from a Unix shell, Wine would quote it on
   the way; a console's prompt takes the characters themselves, not bytes in a code
   page). Its exit status is cmd's. Usage: run_in_cmd FILE */
#include <stdio.h>
#include <string.h>
#include <windows.h>

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    FILE* in = fopen(argv[1], "rb");
    if (!in) return 2;
    /* /s: the outer quotes are the ones this adds, whatever the line starts with. */
    char command[8192] = "cmd.exe /d /s /c \"";
    size_t length = strlen(command);
    length += fread(command + length, 1, sizeof command - length - 2, in);
    fclose(in);
    while (length > 0 && (command[length - 1] == '\n' || command[length - 1] == '\r')) --length;
    command[length++] = '"';
    command[length] = '\0';
    static wchar_t wide[8192];
    if (!MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, command, -1, wide, 8192)) return 2;
    STARTUPINFOW startup;
    memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    if (!CreateProcessW(NULL, wide, NULL, NULL, TRUE, 0, NULL, NULL, &startup, &process)) return 2;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 2;
    GetExitCodeProcess(process.hProcess, &status);
    return (int)status;
}
