// The FLAC file through FFmpeg's libraries. The samples are encoded as they are
// mixed, a whole encoder frame at a time, into a file of our own making: libavformat
// writes and seeks through callbacks onto it (the header's totals come last).
#include "capture/capture_program.h"
#include "capture/encoders/av_failure.h"
#include "capture/encoders/audio_encoder.h"
#include "platform/i_audio.h"
#include "platform/i_output_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr int io_buffer_bytes = 1 << 16;

// The state of the one file being written, shared by the callbacks below, which ignore their user
// pointer. The FILE stays the caller's; free_all releases the FFmpeg objects.
struct FlacFile {
    std::FILE* file = nullptr;
    std::string name;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    int frame_size = 0; // sample frames the encoder takes at a time
    int held = 0;       // sample frames in `frame`, not yet sent
    int64_t next_pts = 0;
    uint64_t at = 0, size = 0; // the muxer's position in the file, and its end
    bool failed = false;
};

FlacFile flac;

// Only the first error is reported, as later ones tend to follow from it. It returns false so that
// a caller can pass the failure straight on.
bool fail(const char* what, int error)
{
    if (!flac.failed) say_av_failure(what, flac.name, error);
    flac.failed = true;
    return false;
}

// Seeks before each write because seek() below only changes a number. A short write still moves
// the position by what was written, and errno is cleared first so that a stale value is not
// reported.
int write_packet(void*, uint8_t* data, int size)
{
    errno = 0;
    if (!i_seek_file(flac.file, flac.at)) return AVERROR(errno ? errno : EIO);
    size_t done = std::fwrite(data, 1, static_cast<size_t>(size), flac.file);
    flac.at += done;
    flac.size = std::max(flac.size, flac.at);
    return done == static_cast<size_t>(size) ? size : AVERROR(errno ? errno : EIO);
}

// Touches no file: the next write_packet goes to the new position. AVSEEK_SIZE asks for the size
// and moves nothing, and AVSEEK_FORCE is a flag to be masked off. With size 8000, SEEK_END and
// -100 give 7900.
int64_t seek(void*, int64_t offset, int whence)
{
    int64_t base = 0;
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE: return static_cast<int64_t>(flac.size);
    case SEEK_SET: break;
    case SEEK_CUR: base = static_cast<int64_t>(flac.at); break;
    case SEEK_END: base = static_cast<int64_t>(flac.size); break;
    default: return AVERROR(EINVAL);
    }
    if (base + offset < 0) return AVERROR(EINVAL);
    flac.at = static_cast<uint64_t>(base + offset);
    return base + offset;
}

bool attach_file()
{
    auto* buffer = static_cast<unsigned char*>(av_malloc(io_buffer_bytes));
    if (buffer) flac.format->pb = avio_alloc_context(buffer, io_buffer_bytes, 1, nullptr, nullptr, write_packet, seek);
    // Once made, the context holds the buffer; without one it has to be freed here.
    if (!flac.format->pb) av_free(buffer);
    flac.format->flags |= AVFMT_FLAG_CUSTOM_IO;
    return flac.format->pb != nullptr;
}

// Every packet the encoder has ready, into the muxer.
bool drain()
{
    for (;;) {
        int result = avcodec_receive_packet(flac.codec, flac.packet);
        // EAGAIN means the encoder wants more samples, EOF that it is flushed; both end the loop
        // without a failure.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return true;
        if (result < 0) return fail("encode the audio file", result);
        // The muxer may choose another time base for the stream when it writes the header, so the
        // packet's times are converted.
        av_packet_rescale_ts(flac.packet, flac.codec->time_base, flac.stream->time_base);
        flac.packet->stream_index = flac.stream->index;
        result = av_write_frame(flac.format, flac.packet);
        if (result < 0) return fail("write the audio file", result);
    }
}

// A null frame tells the encoder that no more will come, and drain then fetches what it still
// held.
bool send(AVFrame* frame)
{
    int result = avcodec_send_frame(flac.codec, frame);
    if (result < 0) return fail("encode the audio file", result);
    return drain();
}

// Times count samples, as the time base is one over the sample rate: full frames of 4608 start at
// 0, 4608, 9216. Only the last frame may be shorter.
bool send_held()
{
    flac.frame->nb_samples = flac.held;
    flac.frame->pts = flac.next_pts;
    flac.next_pts += flac.held;
    flac.held = 0;
    return send(flac.frame);
}

bool make_frame()
{
    AVFrame* frame = flac.frame;
    frame->format = flac.codec->sample_fmt;
    frame->sample_rate = flac.codec->sample_rate;
    frame->nb_samples = flac.frame_size;
    av_channel_layout_copy(&frame->ch_layout, &flac.codec->ch_layout);
    // The buffer's size follows from the format, channel layout and sample count, so these are set
    // before it.
    int result = av_frame_get_buffer(frame, 0);
    return result >= 0 || fail("encode the audio file", result);
}

bool start()
{
    const AVCodec* encoder = avcodec_find_encoder_by_name("flac");
    if (!encoder) return fail("encode the audio file", AVERROR_ENCODER_NOT_FOUND);
    flac.codec = avcodec_alloc_context3(encoder);
    flac.stream = avformat_new_stream(flac.format, nullptr);
    flac.frame = av_frame_alloc();
    flac.packet = av_packet_alloc();
    if (!flac.codec || !flac.stream || !flac.frame || !flac.packet) return fail("encode the audio file", AVERROR(ENOMEM));
    flac.codec->sample_fmt = AV_SAMPLE_FMT_S16;
    flac.codec->sample_rate = static_cast<int>(audio_rate);
    flac.codec->time_base = {1, static_cast<int>(audio_rate)};
    av_channel_layout_default(&flac.codec->ch_layout, static_cast<int>(audio_channels));
    if (flac.format->oformat->flags & AVFMT_GLOBALHEADER) flac.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int result = avcodec_open2(flac.codec, encoder, nullptr);
    // Copied after the codec is opened, since opening fills in data that the muxer needs for its
    // header.
    if (result >= 0) result = avcodec_parameters_from_context(flac.stream->codecpar, flac.codec);
    if (result < 0) return fail("encode the audio file", result);
    flac.stream->time_base = flac.codec->time_base;
    // The size used when the encoder asks for none; make_frame allocates for it, so it must be
    // settled first.
    flac.frame_size = flac.codec->frame_size > 0 ? flac.codec->frame_size : 4608;
    if (!make_frame()) return false;
    result = avformat_write_header(flac.format, nullptr);
    return result >= 0 || fail("write the audio file", result);
}

// Works on a half-built state as well, as a failed start() leaves it. The buffer is freed through
// the context because libavformat may have replaced it, and the context goes before the format
// that points to it.
void free_all()
{
    avcodec_free_context(&flac.codec);
    av_frame_free(&flac.frame);
    av_packet_free(&flac.packet);
    if (flac.format && flac.format->pb) {
        av_freep(&flac.format->pb->buffer);
        avio_context_free(&flac.format->pb);
    }
    avformat_free_context(flac.format);
    flac.format = nullptr;
}

} // namespace

std::string audio_encoder_missing(AudioFormat)
{
    return {};
}

bool audio_encoder_open(std::FILE* file, const std::string& name)
{
    // Before the reset below, which would otherwise lose the pointers of an earlier file.
    free_all();
    flac = FlacFile{};
    flac.file = file;
    flac.name = name;
    int result = avformat_alloc_output_context2(&flac.format, nullptr, "flac", name.c_str());
    if (result < 0) return fail("write the audio file", result);
    if (!attach_file()) fail("write the audio file", AVERROR(ENOMEM));
    if (flac.failed || !start()) {
        free_all();
        return false;
    }
    return true;
}

void audio_encoder_take_samples(const int16_t* stereo, uint32_t frames)
{
    while (frames > 0 && !flac.failed) {
        // The encoder may still refer to the frame sent last, so its samples must not be
        // overwritten; this gives the frame a buffer of its own before refilling starts.
        if (flac.held == 0 && av_frame_make_writable(flac.frame) < 0) {
            fail("encode the audio file", AVERROR(ENOMEM));
            return;
        }
        // Fills up the current frame at most: with 4608 a frame, 4000 held and 1000 given, 608 are
        // taken and sent, and the next round holds the other 392.
        uint32_t take = std::min<uint32_t>(frames, static_cast<uint32_t>(flac.frame_size - flac.held));
        auto* to = reinterpret_cast<int16_t*>(flac.frame->data[0]) + size_t{static_cast<uint32_t>(flac.held)} * audio_channels;
        std::memcpy(to, stereo, size_t{take} * audio_channels * sizeof(int16_t));
        flac.held += static_cast<int>(take);
        stereo += size_t{take} * audio_channels;
        frames -= take;
        if (flac.held == flac.frame_size) send_held();
    }
}

bool audio_encoder_close()
{
    // Nothing is open after a failed open or an earlier close, so the result is the one already
    // known.
    if (!flac.format) return !flac.failed;
    // The order matters: the partly filled frame, then the encoder's flush, then the trailer,
    // which needs every packet written.
    if (!flac.failed && (flac.held == 0 || send_held()) && send(nullptr)) {
        int result = av_write_trailer(flac.format);
        if (result < 0) fail("write the audio file", result);
    }
    if (!flac.failed) {
        avio_flush(flac.format->pb);
        // A failed write from libavformat's buffer shows up only in this field; the stdio buffer
        // is flushed after it, as it receives those bytes.
        if (flac.format->pb->error < 0) fail("write the audio file", flac.format->pb->error);
        else if (std::fflush(flac.file) != 0) fail("write the audio file", AVERROR(errno ? errno : EIO));
    }
    // Leaves the failed flag alone, so the result can still be read after it.
    free_all();
    return !flac.failed;
}
