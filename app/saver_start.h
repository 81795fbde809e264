// The answer to the system's screensaver command line (platform/i_saver.h).
#pragma once
#include "platform/i_saver.h"

// The screensaver, its preview, or the settings' box; the process's exit status (0).
int run_saver(const SaverStart& start);
