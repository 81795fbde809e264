#include "capture/capture_program.h"

#include <cstdarg>
#include <string>

void capture_message(std::FILE* out, const char* format, ...)
{
    // The name and the text as one format: one call writes the line, whole beside the threads' lines.
    std::string line = std::string(capture_program) + ": " + format;
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(out, line.c_str(), arguments);
    va_end(arguments);
}
