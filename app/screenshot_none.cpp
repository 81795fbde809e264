// The page's F12 is the browser's own: it has no screenshots of ours.
#include "app/screenshot.h"

void save_screenshot() {}
