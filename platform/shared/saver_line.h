// The screensaver's command line as Windows gives it, the same rule on every system
// so that it is tested where the tests run.
#pragma once
#include "platform/i_saver.h"

// "/s" the screensaver, "/p HANDLE" or "/p:HANDLE" its preview (the handle in
// decimal), "/c" (with or without ":HANDLE") or nothing its settings; "-" for "/" and
// either case alike. Anything else (another switch, a preview without a usable
// handle) asks for the settings, which say there is nothing to set.
SaverStart read_saver_line(int argc, const char* const argv[]);
