/* What Windows does with a screensaver, for the screensaver's checks. Each wait is
   bounded; every result is a line on standard output.

   saver_host preview SCR WIDTH HEIGHT   a borderless window of WIDTH x HEIGHT at the
       screen's top left (the settings' preview), SCR started with "/p HANDLE" for it;
       prints "shown" once a window of SCR's stands in it or over it (owned by it),
       then keeps it until a file close.txt
       appears in the working folder, destroys it and prints "exit CODE" (or "running")
   saver_host box SCR [ARGUMENT]   SCR started with ARGUMENT (or none); prints "box
       TEXT" for the box titled Marivane that it shows, presses its OK, then "exit CODE"
   saver_host run SCR ARGUMENT   SCR started with ARGUMENT; prints "exit CODE" when it
       ends (within five minutes)
   saver_host nudge DX DY   moves the pointer by DX, DY pixels, as a mouse would */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

static PROCESS_INFORMATION start(const char* program, const char* arguments)
{
    char command[2048];
    snprintf(command, sizeof command, "\"%s\"%s%s", program, arguments[0] ? " " : "", arguments);
    STARTUPINFOA startup;
    memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    if (!CreateProcessA(NULL, command, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process)) {
        printf("not started (error %lu)\n", GetLastError());
        exit(1);
    }
    return process;
}

/* Messages handled meanwhile: the host's window answers its child's. */
static void pump_for(DWORD milliseconds)
{
    DWORD until = GetTickCount() + milliseconds;
    MSG message;
    for (;;) {
        DWORD now = GetTickCount();
        if ((LONG)(until - now) <= 0) return;
        MsgWaitForMultipleObjects(0, NULL, FALSE, until - now, QS_ALLINPUT);
        while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
}

static void print_exit(HANDLE process, DWORD milliseconds)
{
    DWORD until = GetTickCount() + milliseconds;
    while (WaitForSingleObject(process, 0) == WAIT_TIMEOUT && (LONG)(until - GetTickCount()) > 0) pump_for(20);
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process, &code);
    if (code == STILL_ACTIVE) {
        printf("running\n");
        TerminateProcess(process, 99);
    } else {
        printf("exit %lu\n", code);
    }
}

/* A visible window of the saver's own inside the host or over it, owned by it. */
struct Search {
    DWORD process;
    HWND host;
    HWND found;
};

static BOOL CALLBACK find_hosted(HWND window, LPARAM data)
{
    struct Search* search = (struct Search*)data;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == search->process && IsWindowVisible(window) &&
        (GetParent(window) == search->host || GetWindow(window, GW_OWNER) == search->host)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

static HWND hosted_window(HWND host, DWORD process)
{
    struct Search search = {process, host, NULL};
    EnumWindows(find_hosted, (LPARAM)&search);
    if (!search.found) EnumChildWindows(host, find_hosted, (LPARAM)&search);
    return search.found;
}

static int preview(const char* program, int width, int height)
{
    WNDCLASSA window_class;
    memset(&window_class, 0, sizeof window_class);
    window_class.lpfnWndProc = DefWindowProcA;
    /* White where the preview leaves room: its bars are black. */
    window_class.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    window_class.hInstance = GetModuleHandleA(NULL);
    window_class.lpszClassName = "SaverHost";
    RegisterClassA(&window_class);
    HWND host = CreateWindowExA(0, "SaverHost", "Saver host", WS_POPUP | WS_VISIBLE, 0, 0, width, height, NULL,
                                NULL, window_class.hInstance, NULL);
    if (!host) {
        printf("no host window\n");
        return 1;
    }
    char arguments[64];
    snprintf(arguments, sizeof arguments, "/p %llu", (unsigned long long)(UINT_PTR)host);
    PROCESS_INFORMATION process = start(program, arguments);
    DWORD until = GetTickCount() + 30000;
    while (!hosted_window(host, process.dwProcessId) && (LONG)(until - GetTickCount()) > 0 &&
           WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT)
        pump_for(20);
    printf("%s\n", hosted_window(host, process.dwProcessId) ? "shown" : "not shown");
    fflush(stdout);
    until = GetTickCount() + 180000;
    while (GetFileAttributesA("close.txt") == INVALID_FILE_ATTRIBUTES && (LONG)(until - GetTickCount()) > 0)
        pump_for(50);
    DestroyWindow(host);
    print_exit(process.hProcess, 20000);
    return 0;
}

static BOOL CALLBACK find_box(HWND window, LPARAM found)
{
    char class_name[16], title[64];
    if (GetClassNameA(window, class_name, sizeof class_name) && strcmp(class_name, "#32770") == 0 &&
        GetWindowTextA(window, title, sizeof title) && strcmp(title, "Marivane") == 0) {
        *(HWND*)found = window;
        return FALSE;
    }
    return TRUE;
}

static int box(const char* program, const char* argument)
{
    PROCESS_INFORMATION process = start(program, argument);
    HWND found = NULL;
    DWORD until = GetTickCount() + 30000;
    while (!found && (LONG)(until - GetTickCount()) > 0 && WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) {
        EnumThreadWindows(process.dwThreadId, find_box, (LPARAM)&found);
        if (!found) Sleep(20);
    }
    if (!found) {
        printf("no box\n");
    } else {
        /* The box's text is its static control, 0xFFFF. */
        char text[512] = "";
        GetDlgItemTextA(found, 0xFFFF, text, sizeof text);
        printf("box %s\n", text);
        PostMessageA(found, WM_COMMAND, IDOK, 0);
    }
    print_exit(process.hProcess, 20000);
    return 0;
}

int main(int argc, char** argv)
{
    setvbuf(stdout, NULL, _IONBF, 0);
    if (argc == 5 && strcmp(argv[1], "preview") == 0) return preview(argv[2], atoi(argv[3]), atoi(argv[4]));
    if ((argc == 3 || argc == 4) && strcmp(argv[1], "box") == 0) return box(argv[2], argc == 4 ? argv[3] : "");
    if (argc == 4 && strcmp(argv[1], "run") == 0) {
        PROCESS_INFORMATION process = start(argv[2], argv[3]);
        print_exit(process.hProcess, 300000);
        return 0;
    }
    if (argc == 4 && strcmp(argv[1], "nudge") == 0) {
        POINT at;
        if (!GetCursorPos(&at)) return 1;
        return SetCursorPos(at.x + atoi(argv[2]), at.y + atoi(argv[3])) ? 0 : 1;
    }
    fprintf(stderr, "usage: saver_host preview SCR W H | box SCR [ARG] | run SCR ARG | nudge DX DY\n");
    return 2;
}
