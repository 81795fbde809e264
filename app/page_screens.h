// The page's own screens around the show, in the intro's colours and font: the
// one that waits for the click that may start the sound, and the end screen.
#pragma once

enum class WebScreen : int { start = 0, end = 1 };

// Draws the screen into the canvas; false when there is no canvas or font.
bool draw_web_screen(WebScreen screen);
