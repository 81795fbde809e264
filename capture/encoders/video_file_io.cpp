/*
 * Serves libavformat's reads, writes and seeks from one FILE* that the caller keeps. Each
 * AVIOContext carries a Cursor as its opaque pointer, and the callbacks move the file to that
 * cursor before each transfer, so writer and reader don't disturb each other. The state is global,
 * so one file can be attached at a time. Attach comes first, then flush to learn of errors, then
 * detach.
 */
#include "capture/encoders/video_file_io.h"
#include "platform/i_output_file.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

constexpr int io_buffer_bytes = 1 << 18;

// One file, two positions: the muxer's, and the reader's while +faststart moves the data.
struct VideoFile {
    std::FILE* file = nullptr;
    uint64_t size = 0; // everything went through here, so the end is known
    int error = 0;     // the first failure, an AVERROR
};

struct Cursor {
    uint64_t at = 0;
};

VideoFile video_file;
Cursor writer, reader;

// Keeps the first error and returns that one for later failures too. An errno of 0 becomes EIO, so
// a failure can't pass for success.
int fail(int error)
{
    if (video_file.error == 0) video_file.error = AVERROR(error ? error : EIO);
    return video_file.error;
}

bool seek_to(uint64_t at)
{
    // Cleared so that an errno left by an earlier call is not reported as this seek's reason.
    errno = 0;
    return i_seek_file(video_file.file, at);
}

int write_packet(void* opaque, uint8_t* data, int size)
{
    auto* cursor = static_cast<Cursor*>(opaque);
    // The other cursor may have moved the shared FILE* since the last call. C streams also need a
    // reposition between reading and writing.
    if (!seek_to(cursor->at)) return fail(errno);
    errno = 0;
    size_t done = std::fwrite(data, 1, static_cast<size_t>(size), video_file.file);
    // A short write still counts the bytes that went out, so position and size match the file even
    // on failure.
    cursor->at += done;
    if (cursor->at > video_file.size) video_file.size = cursor->at;
    if (done != static_cast<size_t>(size)) return fail(errno);
    return size;
}

int read_packet(void* opaque, uint8_t* data, int size)
{
    auto* cursor = static_cast<Cursor*>(opaque);
    if (!seek_to(cursor->at)) return fail(errno);
    size_t done = std::fread(data, 1, static_cast<size_t>(size), video_file.file);
    cursor->at += done;
    // A partial read is a success; the end of the file is reported only when no byte came.
    if (done > 0) return static_cast<int>(done);
    return std::ferror(video_file.file) ? fail(errno) : AVERROR_EOF;
}

int64_t seek(void* opaque, int64_t offset, int whence)
{
    auto* cursor = static_cast<Cursor*>(opaque);
    int64_t base = 0;
    switch (whence & ~AVSEEK_FORCE) {
    // A question about the size, which leaves the cursor where it is.
    case AVSEEK_SIZE: return static_cast<int64_t>(video_file.size);
    case SEEK_SET: break;
    case SEEK_CUR: base = static_cast<int64_t>(cursor->at); break;
    case SEEK_END: base = static_cast<int64_t>(video_file.size); break;
    default: return AVERROR(EINVAL);
    }
    if (base + offset < 0) return AVERROR(EINVAL);
    // Only the cursor moves; the file itself is positioned at the next transfer. With a size of
    // 1000, SEEK_END and -100 give 900.
    cursor->at = static_cast<uint64_t>(base + offset);
    return base + offset;
}

AVIOContext* io_onto(Cursor& cursor, bool writing)
{
    auto* buffer = static_cast<unsigned char*>(av_malloc(io_buffer_bytes));
    if (!buffer) return nullptr;
    cursor.at = 0;
    AVIOContext* io = avio_alloc_context(buffer, io_buffer_bytes, writing ? 1 : 0, &cursor,
                                         writing ? nullptr : read_packet, writing ? write_packet : nullptr, seek);
    if (!io) av_free(buffer);
    return io;
}

void free_io(AVIOContext*& io)
{
    if (!io) return;
    // Freed through the context, since libavformat may have replaced the buffer it was given.
    av_freep(&io->buffer);
    avio_context_free(&io);
}

// Only the muxer's own file, and only to read it back.
int open_again(AVFormatContext* format, AVIOContext** io, const char* url, int flags, AVDictionary**)
{
    if ((flags & AVIO_FLAG_WRITE) || !url || std::strcmp(url, format->url) != 0) return AVERROR(EPERM);
    *io = io_onto(reader, false);
    return *io ? 0 : AVERROR(ENOMEM);
}

int close_again(AVFormatContext*, AVIOContext* io)
{
    free_io(io);
    return 0;
}

} // namespace

bool video_file_attach(AVFormatContext* format, std::FILE* file)
{
    video_file = {file, 0, 0};
    format->pb = io_onto(writer, true);
    // Tells libavformat that pb is the caller's, so it does not close it; video_file_detach frees
    // it.
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    format->io_open = open_again;
    format->io_close2 = close_again;
    return format->pb != nullptr;
}

int video_file_flush(AVFormatContext* format)
{
    // The order matters: the AVIOContext's buffer empties into the FILE*, and only then can fflush
    // pass everything on. pb's own error counts only if the callbacks recorded none.
    if (format->pb) avio_flush(format->pb);
    if (video_file.error == 0 && std::fflush(video_file.file) != 0) fail(errno);
    if (video_file.error == 0 && format->pb && format->pb->error < 0) video_file.error = format->pb->error;
    return video_file.error;
}

void video_file_detach(AVFormatContext* format)
{
    free_io(format->pb);
}
