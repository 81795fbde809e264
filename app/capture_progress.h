// How the capture is getting on: a progress line on stderr while it runs (only when
// stderr is a terminal, so logs and pipes stay clean), and the summary at the end.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

// "frame 120/600  652 fps  10.9x  0:00 left"; without a known total (0) there is no
// count of all frames and no time left.
std::string progress_text(uint32_t done, uint32_t total, double seconds, uint32_t fps);
// "wrote 600 frames to DIR in 0.92 s: 652 frames per second, 10.9x real time at 60 fps"
std::string summary_text(uint32_t frames, const std::string& where, double seconds, uint32_t fps);

// Starts the clock; the line is shown only if stderr is a terminal.
void progress_start(uint32_t total, uint32_t fps);
// Redraws the line, at most ten times a second.
void progress_update(uint32_t done);
// Clears the line.
void progress_end();
double progress_seconds();
// The one terminal query the tool makes (POSIX isatty; _isatty on Windows).
bool is_terminal(std::FILE* stream);
