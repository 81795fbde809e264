// The encoded video through FFmpeg's libraries. The pictures come from the pool's
// writer, in frame order; the music from the mixing, handed over under a lock and
// encoded with the next picture, so that libavformat interleaves both by time.
#include "capture/capture_program.h"
#include "capture/encoders/av_failure.h"
#include "capture/encoders/video_encoder.h"
#include "capture/encoders/video_cover.h"
#include "capture/encoders/video_file_io.h"
#include "capture/encoders/video_streams.h"
#include "capture/encoders/video_tags.h"
#include "platform/i_audio.h"

extern "C" {
#include <libavutil/audio_fifo.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstdarg>
#include <mutex>

namespace {

// The music converted (and for Opus resampled by libswresample) this many sample frames at a time.
constexpr int music_piece = 2048;
constexpr int converted_capacity = 4 * music_piece;

struct EncodedStream {
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    int64_t next_pts = 0;
    int64_t muxer_offset = 0; // added to each packet's times, in the codec's time base
};

struct MusicInput {
    std::mutex lock;
    std::vector<int16_t> pending; // mixed, not yet taken by the writer (under the lock)
    std::vector<int16_t> taking;  // the writer's, outside the lock
    SwrContext* resampler = nullptr;
    AVAudioFifo* fifo = nullptr;
    uint8_t** converted = nullptr;
    int frame_size = 0; // what the encoder takes at a time
};

struct EncodedVideo {
    AVFormatContext* format = nullptr;
    std::string name;
    VideoFormat kind = VideoFormat::mp4;
    FrameRate rate;
    VideoQuality quality = VideoQuality::high;
    AVPacket* packet = nullptr;
    EncodedStream picture;
    EncodedStream music;
    bool started = false;
    bool header_written = false;
    bool failed = false;
    // With --poster, the header waits for the cover: the packets until then are
    // held, in their encoder's time base, and muxed after it.
    bool wants_cover = false;
    std::vector<AVPacket*> held;
};

// The cover, handed over from the run's thread.
struct CoverInput {
    std::mutex lock;
    std::vector<uint8_t> png;
    bool given = false;
};

EncodedVideo video;
MusicInput music_input;
CoverInput cover_input;

// libav's own errors on our stderr, in our words' company; its chatter not at all.
void log_line(void* context, int level, const char* format, va_list arguments)
{
    if (level > AV_LOG_ERROR) return;
    char line[1024];
    int prefix = 1;
    av_log_format_line2(context, level, format, arguments, line, sizeof line, &prefix);
    capture_message(stderr, "%s", line);
}

bool fail(const char* what, int error)
{
    if (!video.failed) say_av_failure(what, video.name, error);
    video.failed = true;
    return false;
}

// A packet in its encoder's time base into the muxer, at the stream's.
bool mux(const EncodedStream& out, AVPacket* packet)
{
    av_packet_rescale_ts(packet, out.codec->time_base, out.stream->time_base);
    packet->stream_index = out.stream->index;
    int result = av_interleaved_write_frame(video.format, packet);
    return result >= 0 || fail("write the video to", result);
}

// Every packet the encoder has ready, into the muxer (or held for it).
bool drain(EncodedStream& out)
{
    for (;;) {
        int result = avcodec_receive_packet(out.codec, video.packet);
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return true;
        if (result < 0) return fail("encode the video", result);
        if (video.packet->pts != AV_NOPTS_VALUE) video.packet->pts += out.muxer_offset;
        if (video.packet->dts != AV_NOPTS_VALUE) video.packet->dts += out.muxer_offset;
        if (video.header_written) {
            if (!mux(out, video.packet)) return false;
            continue;
        }
        video.packet->stream_index = out.stream->index;
        AVPacket* kept = av_packet_alloc();
        if (!kept) return fail("encode the video", AVERROR(ENOMEM));
        av_packet_move_ref(kept, video.packet);
        video.held.push_back(kept);
    }
}

void free_held()
{
    for (AVPacket*& packet : video.held) av_packet_free(&packet);
    video.held.clear();
}

// The header (with the cover, if one came), the cover's picture, then what was held.
bool write_header(const std::vector<uint8_t>* cover)
{
    video.header_written = true;
    int result = cover ? add_cover(video.format, video.kind, *cover) : 0;
    AVDictionary* options = container_options(video.kind);
    if (result >= 0) result = avformat_write_header(video.format, &options);
    av_dict_free(&options);
    if (result >= 0 && cover) result = write_cover(video.format, video.kind, *cover);
    if (result < 0) return fail("write the video to", result);
    bool ok = true;
    for (AVPacket* packet : video.held)
        ok = ok && mux(packet->stream_index == video.picture.stream->index ? video.picture : video.music, packet);
    free_held();
    return ok;
}

// Once the cover is there, or when none is awaited.
bool write_header_when_ready()
{
    if (video.header_written) return true;
    if (!video.wants_cover) return write_header(nullptr);
    std::lock_guard<std::mutex> held(cover_input.lock);
    return !cover_input.given || write_header(&cover_input.png);
}

bool send(EncodedStream& out, AVFrame* frame)
{
    int result = avcodec_send_frame(out.codec, frame);
    if (result < 0) return fail("encode the video", result);
    return drain(out);
}

bool add_stream(EncodedStream& out, AVCodecContext* codec, int error)
{
    if (!codec) return fail("encode the video", error);
    out = {codec, avformat_new_stream(video.format, nullptr), av_frame_alloc(), 0, 0};
    if (!out.stream || !out.frame) return fail("encode the video", AVERROR(ENOMEM));
    int result = avcodec_parameters_from_context(out.stream->codecpar, codec);
    if (result < 0) return fail("encode the video", result);
    out.stream->time_base = codec->time_base;
    return true;
}

bool allocate_picture_frame(int32_t width, int32_t height)
{
    AVFrame* frame = video.picture.frame;
    frame->format = video.picture.codec->pix_fmt;
    frame->width = width;
    frame->height = height;
    int result = av_frame_get_buffer(frame, 0);
    return result >= 0 || fail("encode the video", result);
}

bool start_music_input()
{
    AVCodecContext* codec = video.music.codec;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    int result = swr_alloc_set_opts2(&music_input.resampler, &codec->ch_layout, codec->sample_fmt, codec->sample_rate,
                                     &stereo, AV_SAMPLE_FMT_S16, static_cast<int>(audio_rate), 0, nullptr);
    if (result >= 0) result = swr_init(music_input.resampler);
    if (result < 0) return fail("encode the video", result);
    int channels = codec->ch_layout.nb_channels;
    music_input.fifo = av_audio_fifo_alloc(codec->sample_fmt, channels, converted_capacity);
    result = av_samples_alloc_array_and_samples(&music_input.converted, nullptr, channels, converted_capacity,
                                                codec->sample_fmt, 0);
    if (!music_input.fifo || result < 0) return fail("encode the video", AVERROR(ENOMEM));
    AVFrame* frame = video.music.frame;
    frame->format = codec->sample_fmt;
    frame->sample_rate = codec->sample_rate;
    music_input.frame_size = codec->frame_size > 0 ? codec->frame_size : music_piece;
    frame->nb_samples = music_input.frame_size;
    av_channel_layout_copy(&frame->ch_layout, &codec->ch_layout);
    result = av_frame_get_buffer(frame, 0);
    return result >= 0 || fail("encode the video", result);
}

// The streams, made with the first picture: its size is the video's.
bool start(int32_t width, int32_t height)
{
    video.started = true;
    bool global_header = (video.format->oformat->flags & AVFMT_GLOBALHEADER) != 0;
    int error = 0;
    AVCodecContext* codec = open_picture_encoder(video.kind, video.quality, video.rate, width, height, global_header, error);
    if (!add_stream(video.picture, codec, error)) return false;
    video.picture.stream->avg_frame_rate = codec->framerate;
    codec = open_music_encoder(video.kind, video.quality, global_header, error);
    if (!add_stream(video.music, codec, error) || !allocate_picture_frame(width, height) || !start_music_input())
        return false;
    video.music.muxer_offset = settle_music_stream(video.kind, codec, video.music.stream->codecpar);
    return write_header_when_ready();
}

// `count` converted sample frames into the frame to encode; the last may be short.
bool encode_music(int count)
{
    AVFrame* frame = video.music.frame;
    int result = av_frame_make_writable(frame);
    if (result < 0) return fail("encode the video", result);
    frame->nb_samples = av_audio_fifo_read(music_input.fifo, reinterpret_cast<void**>(frame->data), count);
    frame->pts = video.music.next_pts;
    video.music.next_pts += frame->nb_samples;
    return send(video.music, frame);
}

bool convert_music(const int16_t* stereo, int frames)
{
    const auto* input = reinterpret_cast<const uint8_t*>(stereo);
    int got = swr_convert(music_input.resampler, music_input.converted, converted_capacity, stereo ? &input : nullptr,
                          frames);
    if (got < 0) return fail("encode the video", got);
    if (got > 0 && av_audio_fifo_write(music_input.fifo, reinterpret_cast<void**>(music_input.converted), got) < got)
        return fail("encode the video", AVERROR(ENOMEM));
    return true;
}

// What the mixing has handed over, in whole encoder frames.
bool take_music()
{
    {
        std::lock_guard<std::mutex> held(music_input.lock);
        std::swap(music_input.pending, music_input.taking);
    }
    const std::vector<int16_t>& samples = music_input.taking;
    size_t frames = samples.size() / audio_channels;
    bool ok = true;
    for (size_t done = 0; ok && done < frames; done += music_piece) {
        int piece = static_cast<int>(std::min<size_t>(music_piece, frames - done));
        ok = convert_music(&samples[done * audio_channels], piece);
        while (ok && av_audio_fifo_size(music_input.fifo) >= music_input.frame_size)
            ok = encode_music(music_input.frame_size);
    }
    music_input.taking.clear();
    return ok;
}

// The resampler's tail and the short last frame, then the encoders' delayed packets.
bool finish_streams()
{
    bool ok = take_music();
    int before = -1;
    while (ok && av_audio_fifo_size(music_input.fifo) != before) {
        before = av_audio_fifo_size(music_input.fifo);
        ok = convert_music(nullptr, 0);
    }
    while (ok && av_audio_fifo_size(music_input.fifo) > 0)
        ok = encode_music(std::min(music_input.frame_size, av_audio_fifo_size(music_input.fifo)));
    return ok && send(video.music, nullptr) && send(video.picture, nullptr);
}

void free_stream(EncodedStream& out)
{
    avcodec_free_context(&out.codec);
    av_frame_free(&out.frame);
    out = {};
}

void free_all()
{
    free_held();
    free_stream(video.picture);
    free_stream(video.music);
    av_packet_free(&video.packet);
    swr_free(&music_input.resampler);
    if (music_input.fifo) av_audio_fifo_free(music_input.fifo);
    music_input.fifo = nullptr;
    if (music_input.converted) av_freep(&music_input.converted[0]);
    av_freep(&music_input.converted);
    if (video.format) video_file_detach(video.format);
    avformat_free_context(video.format);
    video.format = nullptr;
}

} // namespace

std::string video_encoder_missing(VideoFormat)
{
    return {};
}

bool video_encoder_open(std::FILE* file, const std::string& name, VideoFormat format, FrameRate rate,
                        const VideoFacts& facts)
{
    av_log_set_callback(log_line);
    video.name = name;
    video.kind = format;
    video.rate = rate;
    video.quality = facts.quality;
    video.started = video.header_written = video.failed = false;
    video.wants_cover = facts.cover && video_format_has_cover(format);
    {
        std::lock_guard<std::mutex> held(cover_input.lock);
        cover_input.png.clear();
        cover_input.given = false;
    }
    {
        std::lock_guard<std::mutex> held(music_input.lock);
        music_input.pending.clear();
        // A second of music ahead of the pictures before the buffers grow.
        music_input.pending.reserve(audio_rate * audio_channels);
        music_input.taking.reserve(audio_rate * audio_channels);
    }
    int result = avformat_alloc_output_context2(&video.format, nullptr, container_name(format), name.c_str());
    if (result < 0) return fail("write the video to", result);
    tag_video(video.format, facts);
    video.packet = av_packet_alloc();
    if (!video.packet || !video_file_attach(video.format, file)) {
        fail("write the video to", AVERROR(ENOMEM));
        free_all();
        return false;
    }
    return true;
}

void video_encoder_take_samples(const int16_t* stereo, uint32_t frames)
{
    std::lock_guard<std::mutex> held(music_input.lock);
    music_input.pending.insert(music_input.pending.end(), stereo, stereo + size_t{frames} * audio_channels);
}

bool video_encoder_write(int32_t width, int32_t height, const std::vector<uint8_t>& picture)
{
    if (video.failed || (!video.started && !start(width, height))) return false;
    AVFrame* frame = video.picture.frame;
    int result = av_frame_make_writable(frame);
    if (result < 0) return fail("encode the video", result);
    PictureLayout layout = video_encoder_layout(video.kind);
    const uint8_t* from = picture.data();
    for (int plane = 0; plane < 3 && frame->data[plane]; ++plane) {
        size_t row = picture_row_bytes(layout, width, plane);
        int32_t rows = picture_rows(layout, height, plane);
        av_image_copy_plane(frame->data[plane], frame->linesize[plane], from, static_cast<int>(row),
                            static_cast<int>(row), rows);
        from += row * static_cast<size_t>(rows);
    }
    frame->pts = video.picture.next_pts++;
    return write_header_when_ready() && send(video.picture, frame) && take_music();
}

void video_encoder_cover(const std::vector<uint8_t>& png)
{
    std::lock_guard<std::mutex> held(cover_input.lock);
    if (cover_input.given) return;
    cover_input.png = png;
    cover_input.given = true;
}

void video_encoder_chapters(const std::vector<VideoChapter>& chapters)
{
    // WebM's readers take no chapters, and its muxer's stay out of the way.
    if (!video.format || video.failed || video.kind == VideoFormat::webm) return;
    int result = add_chapters(video.format, video.rate, chapters);
    if (result < 0) fail("write the video to", result);
}

bool video_encoder_close()
{
    if (!video.format) return !video.failed;
    // A run shorter than the poster's wait: the cover came with its end, or not at all.
    if (video.started && !video.failed && !video.header_written) write_header(cover_input.given ? &cover_input.png : nullptr);
    if (video.started && !video.failed && finish_streams()) {
        int result = av_write_trailer(video.format);
        if (result < 0) fail("write the video to", result);
    }
    if (!video.failed) {
        int result = video_file_flush(video.format);
        if (result < 0) fail("write the video to", result);
    }
    free_all();
    return !video.failed;
}
