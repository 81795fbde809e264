// What the Windows files share about end requests.
#pragma once
#include <windows.h>

// Set for good once an end was requested: waits that are not the message loop's
// include it.
HANDLE end_request_event();
// An end request from the session's end (WM_ENDSESSION), on the drawing thread.
void note_session_end();
