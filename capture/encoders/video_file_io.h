// libavformat's output as our own file: the muxer writes and seeks through callbacks
// onto the FILE* the capture made (new, never through a link), and the reading back
// that +faststart does goes to the same file, with a position of its own.
#pragma once
#include <cstdio>

extern "C" {
#include <libavformat/avformat.h>
}

// Gives `format` an AVIOContext onto `file` and the callbacks that open it again for
// reading; false when out of memory.
bool video_file_attach(AVFormatContext* format, std::FILE* file);
// Flushes what is buffered; 0, or the first write error (an AVERROR).
int video_file_flush(AVFormatContext* format);
// Frees the AVIOContext (the file stays open).
void video_file_detach(AVFormatContext* format);
