// The capture tool's name: the start of every line it writes for a person to read.
#pragma once
#include <cstdio>

inline constexpr char capture_program[] = "marivane-capture";

// "marivane-capture: " and the text, as printf writes it, on `out` in one write.
[[gnu::format(printf, 2, 3)]] void capture_message(std::FILE* out, const char* format, ...);
