// Startup notification on X: a desktop that launches the intro from its menu shows a
// busy pointer or a spinning entry until the program says its window is there, which
// SDL 2.26 never says on X. The launch's id comes in DESKTOP_STARTUP_ID.
#pragma once

// Before the window is first shown: takes the launch's id out of the environment (the
// next program is not this launch) and puts it on the window, for the window manager.
void claim_startup_id();
// Once the window is shown: tells the desktop that the launch is over. Once only;
// nothing without an id or off X.
void end_startup_notice();
