// POSIX output files: O_EXCL with O_NOFOLLOW, so a name planted in a shared folder
// (a link to someone's file, or a file of its own) is never written through. Pipes
// are opened and written without blocking, so that a reader that is not there yet,
// or that stopped reading, never keeps a stop signal from ending the run.
#include "platform/i_output_file.h"
#include "platform/i_stop_signal.h"
#include "platform/posix/stop_signal_pipe.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How often the open of a named pipe looks again for its reader, and a wait without
// the stop signal's pipe for the signal.
constexpr int look_again_ms = 20;

std::FILE* stream_of(int fd, const char* mode = "wb")
{
    if (fd < 0) return nullptr;
    std::FILE* stream = fdopen(fd, mode);
    if (stream) return stream;
    int error = errno;
    close(fd);
    errno = error;
    return nullptr;
}

bool is_named_pipe(const char* path)
{
    struct stat info {};
    return lstat(path, &info) == 0 && S_ISFIFO(info.st_mode);
}

// O_NONBLOCK: a named pipe without a reader fails at once (ENXIO) instead of waiting
// in open(), which the stop signal's handler restarts. Blocking again once open, for
// the writers that rely on it.
int open_for_writing(const char* path)
{
    for (;;) {
        int fd = open(path, O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd >= 0) {
            int flags = fcntl(fd, F_GETFL);
            if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
            return fd;
        }
        if (errno != ENXIO || !is_named_pipe(path)) return -1;
        if (i_wait_stop_signal(look_again_ms)) {
            errno = EINTR;
            return -1;
        }
    }
}

// Until the reader makes room. Before a stop signal that may take any time, and the
// signal's pipe is watched too; after one, a reader that takes nothing for
// stalled_reader_ms has stopped reading.
StreamWrite wait_for_room(int fd)
{
    bool stopping = i_stop_signal() != 0;
    pollfd waits[2] = {{fd, POLLOUT, 0}, {stop_signal_fd(), POLLIN, 0}};
    int count = stopping || waits[1].fd < 0 ? 1 : 2;
    int timeout = stopping ? stalled_reader_ms : count == 1 ? look_again_ms : -1;
    int ready = poll(waits, static_cast<nfds_t>(count), timeout);
    if (ready < 0 && errno != EINTR) return StreamWrite::failed;
    if (ready == 0 && stopping) return StreamWrite::stopped;
    return StreamWrite::done; // room, an error the next write tells, or the signal
}

StreamWrite write_all(int fd, const uint8_t* bytes, size_t size)
{
    while (size > 0) {
        ssize_t written = write(fd, bytes, size);
        if (written > 0) {
            bytes += written;
            size -= static_cast<size_t>(written);
            continue;
        }
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && errno == EPIPE) return StreamWrite::reader_gone;
        if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return StreamWrite::failed;
        StreamWrite waited = wait_for_room(fd);
        if (waited != StreamWrite::done) return waited;
    }
    return StreamWrite::done;
}

} // namespace

PathKind i_path_kind(const char* path)
{
    struct stat info {};
    if (lstat(path, &info) != 0) return PathKind::missing;
    if (S_ISREG(info.st_mode)) return PathKind::file;
    if (S_ISLNK(info.st_mode)) return PathKind::link;
    if (S_ISDIR(info.st_mode)) return PathKind::folder;
    if (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode)) return PathKind::device;
    return PathKind::other;
}

std::FILE* i_create_new_file(const char* path)
{
    return stream_of(open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
}

std::FILE* i_create_new_file_to_update(const char* path)
{
    std::FILE* file = stream_of(open(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666), "w+b");
    if (file) std::setvbuf(file, nullptr, _IONBF, 0);
    return file;
}

bool i_seek_file(std::FILE* file, uint64_t offset)
{
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

std::FILE* i_open_device(const char* path)
{
    int fd = open_for_writing(path);
    if (fd < 0) return nullptr;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !(S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode))) {
        close(fd);
        errno = EEXIST;
        return nullptr;
    }
    return stream_of(fd);
}

bool i_folder_writable(const char* path)
{
    return access(path, W_OK | X_OK) == 0;
}

bool i_is_terminal(std::FILE* stream)
{
    return isatty(fileno(stream)) != 0;
}

bool i_cut_file(std::FILE* file, uint64_t size)
{
    return std::fflush(file) == 0 && ftruncate(fileno(file), static_cast<off_t>(size)) == 0;
}

// Non-blocking only for the length of the write: standard output's file description
// may be shared with the processes that started the tool.
StreamWrite i_write_stream(std::FILE* stream, const void* data, size_t size)
{
    int fd = fileno(stream);
    int flags = fd < 0 ? -1 : fcntl(fd, F_GETFL);
    if (flags < 0) return StreamWrite::failed;
    bool was_blocking = (flags & O_NONBLOCK) == 0;
    if (was_blocking && fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) return StreamWrite::failed;
    StreamWrite result = write_all(fd, static_cast<const uint8_t*>(data), size);
    int error = errno;
    if (was_blocking) fcntl(fd, F_SETFL, flags);
    errno = error;
    return result;
}
