// F12: the frame on screen as an indexed PNG in the user's pictures folder.
#pragma once

// Writes the presented frame (640x480, its palette) to a new file named for the time
// and the frame's number, never over another, and names it on standard error.
void save_screenshot();
