// Where the capture's encoded frames go: numbered PNG files in a folder, one
// YUV4MPEG2 stream in a file or on standard output, or an encoded video file
// (.mp4, .webm, .mkv) with the music. Every write is checked, so a
// full disk is an error with its reason on stderr, never a silently short file.
#pragma once
#include "capture/arguments/capture_options.h"
#include "capture/capture_pool.h"
#include "platform/i_output_file.h"

#include <cstdint>
#include <string>
#include <vector>

// The y4m stream goes to standard output or into a device or pipe: an encoder at the
// other end reads it, and the WAV, as they are written, so the WAV is written under
// its own name and not moved there at the end.
bool output_read_live(const CaptureOptions& options);
// The WAV beside such a stream; a FLAC file is whole only at its end, so it is staged.
bool audio_read_live(const CaptureOptions& options);
// Makes the folder or opens the stream; false (and why on stderr) when it cannot.
bool output_open(const CaptureOptions& options, int64_t start_time);
// The encoder and the writer for the pool, as output_open chose them.
EncodeFrame output_encoder();
WriteFrame output_writer();
// `done` while the stream takes every frame; else what ended it early: a write that
// failed (said on stderr), its reader gone or stalled at a stop signal, or a stop
// signal while a named pipe waited for its reader (then output_open failed).
StreamWrite output_stream_end();
// Flushes and closes the stream; false if that fails.
bool output_close();
// After the close of a whole run (an interrupted one too): the video file, written
// under a hidden name, takes its own; false (and why on stderr) when it cannot.
bool output_place();
// The bytes of the frame files or the stream this run wrote; an encoded video's file
// size once placed.
uint64_t output_bytes();
// The size of a finished file of the run (the music alone's), 0 when it cannot be read.
uint64_t file_bytes(const std::string& name);
// After a failed run or one that wrote no frame: removes the video file this run
// made (a device or standard output is left alone), so no cut-off stream stays
// behind, and the --out folders it made, if they are empty.
void output_discard();

// "frame_000001.png" for frame 1.
std::string frame_file_name(uint32_t index);
// Writes `bytes` as the whole of a new file at `path`; false (and why on stderr) on
// any failure: something already at the name (a link is never followed), a short
// write or a failed close. A file cut short is removed.
bool write_whole_file(const std::string& path, const std::vector<uint8_t>& bytes);
