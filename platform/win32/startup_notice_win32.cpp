// Windows ends a launch's busy pointer itself once the program's window takes input.
#include "platform/sdl/startup_notice.h"

void claim_startup_id() {}

void end_startup_notice() {}
