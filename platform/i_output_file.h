// Output files for the capture: made new, never through a link and never over an
// existing file (a whole staged one replaces it only when asked), and the few
// questions about paths and streams the tool asks.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

enum class PathKind {
    missing,
    file,   // a regular file
    link,   // a symbolic link, whatever it points to (or not)
    folder,
    device, // a character device or a named pipe: written into, never made or removed
    other,  // a socket or a block device
};

// What the path itself is, without following a link at its end; `missing` also
// when it cannot be looked at (the creation then says why).
PathKind i_path_kind(const char* path);

// A new regular file at `path` for writing ("wb"): it fails (errno EEXIST) when
// anything is there already, a link to nowhere included.
std::FILE* i_create_new_file(const char* path);
// The same, open for reading too ("w+b"), and unbuffered: for a writer that reads back
// what it wrote (a video whose index is moved to the front at the end).
std::FILE* i_create_new_file_to_update(const char* path);
// Moves the file's position to `offset` bytes from its start; false (errno says why) on failure.
bool i_seek_file(std::FILE* file, uint64_t offset);

// An existing device or named pipe opened for writing, not through a link; null
// (errno says why) for anything else. A named pipe without a reader is waited for
// until one opens it, or until a stop signal comes (null, errno EINTR).
std::FILE* i_open_device(const char* path);

// A new file where nothing is, else the device or pipe that is there; null (errno
// says why) for an existing file, link or folder.
std::FILE* i_open_output(const char* path);

// A file that takes its name only once whole: written under a hidden name in the
// same folder (".NAME.XXXXXX", made new and never through a link) and moved to the
// name at the end, so that no end of the run, a failure, a signal or SIGKILL, leaves
// a part of one there, and an earlier file goes only when the new one is complete.
struct StagedFile {
    std::string path;   // the name asked for
    std::string hidden; // where it is written meanwhile; empty once placed or dropped
    bool replace = false;
    // The file at `path` when it was staged: another one there at the move is
    // another run's, written meanwhile.
    bool found = false;
    uint64_t volume = 0, index = 0;
};
// Opens the hidden file ("wb", or with `to_update` "w+b" unbuffered, as above); null
// and errno on failure. `replace`: the move may replace a file at the name.
std::FILE* i_stage_file(const std::string& path, bool replace, bool to_update, StagedFile& staged);
enum class FilePlaced {
    placed,
    replaced_other, // with replace: over a file that came to the name after the start
    taken,          // without replace: something came to the name meanwhile; this file is removed
    failed,         // errno says why; this file is removed
};
// Moves the closed hidden file to its name: never over anything unless `replace`.
FilePlaced i_place_file(StagedFile& staged);
// Removes the hidden file, for a run that failed or wrote nothing.
void i_drop_file(StagedFile& staged);

// True when the two names are one file: the same file where they exist, the same
// folder and name where not (however the paths are spelt).
bool i_same_file(const char* first, const char* second);

// True when the process may make files in the folder.
bool i_folder_writable(const char* path);

bool i_is_terminal(std::FILE* stream);

// Flushes the file and shortens it to `size` bytes; false (errno says why) on failure.
bool i_cut_file(std::FILE* file, uint64_t size);

enum class StreamWrite {
    done,
    failed,      // errno says why
    reader_gone, // into a pipe that nobody reads any more (EPIPE)
    stopped,     // a stop signal came and the reader then took nothing for a while
};
// All `size` bytes into the stream, past its buffer (which must hold nothing). The
// wait for a pipe's reader to take them gives way to a stop signal: after one, a
// reader that takes nothing for stalled_reader_ms has stopped reading, and the write
// ends there, cut short.
StreamWrite i_write_stream(std::FILE* stream, const void* data, size_t size);
constexpr int stalled_reader_ms = 400;
