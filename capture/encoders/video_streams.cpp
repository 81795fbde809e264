#include "capture/encoders/video_streams.h"
#include "capture/encoders/video_encoder.h"
#include "platform/i_audio.h"

extern "C" {
#include <libavutil/opt.h>
}

#include <cmath>

namespace {

// The settings of one format.
struct FormatSettings {
    VideoFormat format;
    const char* container;
    const char* video_encoder;
    AVPixelFormat pixels;
    const char* audio_encoder;
    AVSampleFormat samples;
    int sample_rate;
    bool lossy; // else the same at every --quality
};

const FormatSettings format_settings[] = {
    {VideoFormat::mp4, "mp4", "libx264", AV_PIX_FMT_YUV420P, "aac", AV_SAMPLE_FMT_FLTP, 48000, true},
    {VideoFormat::webm, "webm", "libvpx-vp9", AV_PIX_FMT_YUV420P, "libopus", AV_SAMPLE_FMT_S16, 48000, true},
    // 0RGB32: the palette's colours as they are; FFV1 codes them losslessly.
    {VideoFormat::mkv, "matroska", "ffv1", AV_PIX_FMT_0RGB32, "flac", AV_SAMPLE_FMT_S16, 44100, false},
};

// Each --quality of the lossy formats (web, high, archive): high is what a viewer
// cannot tell from the source; web a third of its size; archive near-lossless.
struct QualitySettings {
    const char* h264_crf;
    const char* vp9_crf;
    int64_t audio_bit_rate;
};

const QualitySettings quality_settings[] = {
    {"24", "36", 128'000},
    {"18", "30", 192'000},
    {"8", "12", 320'000},
};

const QualitySettings& quality_of(VideoQuality quality)
{
    return quality_settings[static_cast<int>(quality)];
}

const FormatSettings& settings_of(VideoFormat format)
{
    for (const FormatSettings& settings : format_settings)
        if (settings.format == format) return settings;
    return format_settings[0];
}

// A key frame every few seconds: players can seek, and the codes stay small.
constexpr double key_frame_seconds = 4;

// H.264 at a quality that keeps sharp pixels sharp. VP9 at a like quality, as fast
// as H.264. FFV1 level 3 in slices (the encoder's threads take one each), every
// frame a key frame; the encoder picks their count, since a slice has a size limit:
// four (2 x 2) up to about 20 million pixels (5120x3840), more above (9 at 7680x4320).
void set_encoder_options(VideoFormat format, VideoQuality quality, AVCodecContext* codec)
{
    switch (format) {
    case VideoFormat::mp4: av_opt_set(codec->priv_data, "crf", quality_of(quality).h264_crf, 0); break;
    case VideoFormat::webm:
        codec->bit_rate = 0;
        av_opt_set(codec->priv_data, "crf", quality_of(quality).vp9_crf, 0);
        // Its "good" deadline is four times slower on these frames for a fifth less size.
        av_opt_set(codec->priv_data, "deadline", "realtime", 0);
        av_opt_set(codec->priv_data, "cpu-used", "6", 0);
        av_opt_set(codec->priv_data, "row-mt", "1", 0);
        break;
    case VideoFormat::mkv:
        codec->level = 3;
        codec->gop_size = 1;
        codec->slices = 0;
        av_opt_set(codec->priv_data, "slicecrc", "1", 0);
        break;
    case VideoFormat::y4m: break;
    }
}

// BT.709 as the conversion made the YUV; the RGB of FFV1 is the palette's sRGB.
void set_colour_tags(VideoFormat format, AVCodecContext* codec)
{
    codec->color_primaries = AVCOL_PRI_BT709;
    if (format == VideoFormat::mkv) {
        codec->colorspace = AVCOL_SPC_RGB;
        codec->color_trc = AVCOL_TRC_IEC61966_2_1;
        codec->color_range = AVCOL_RANGE_JPEG;
        return;
    }
    codec->colorspace = AVCOL_SPC_BT709;
    codec->color_trc = AVCOL_TRC_BT709;
    codec->color_range = AVCOL_RANGE_MPEG;
    // Each chroma sample is the mean of the four pixels around its centre.
    codec->chroma_sample_location = AVCHROMA_LOC_CENTER;
}

AVCodecContext* open_encoder(const char* name, AVCodecContext* (*configure)(const AVCodec*, void*), void* user,
                             int& error)
{
    const AVCodec* codec = avcodec_find_encoder_by_name(name);
    if (!codec) {
        error = AVERROR_ENCODER_NOT_FOUND;
        return nullptr;
    }
    AVCodecContext* context = configure(codec, user);
    if (!context) {
        error = AVERROR(ENOMEM);
        return nullptr;
    }
    error = avcodec_open2(context, codec, nullptr);
    if (error >= 0) return context;
    avcodec_free_context(&context);
    return nullptr;
}

struct PictureSetup {
    VideoFormat format;
    VideoQuality quality;
    FrameRate rate;
    int32_t width, height;
    bool global_header;
};

AVCodecContext* configure_picture(const AVCodec* codec, void* user)
{
    const auto& setup = *static_cast<const PictureSetup*>(user);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (!context) return nullptr;
    context->width = setup.width;
    context->height = setup.height;
    context->pix_fmt = settings_of(setup.format).pixels;
    context->sample_aspect_ratio = {1, 1};
    // The exact rate: 60000/1001 frames a second is a tick of 1001/60000 s, never 59.94.
    context->time_base = {static_cast<int>(setup.rate.seconds), static_cast<int>(setup.rate.frames)};
    context->framerate = {static_cast<int>(setup.rate.frames), static_cast<int>(setup.rate.seconds)};
    context->gop_size = static_cast<int>(std::ceil(key_frame_seconds * frames_per_second(setup.rate)));
    context->thread_count = 0;
    set_colour_tags(setup.format, context);
    set_encoder_options(setup.format, setup.quality, context);
    if (setup.global_header) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    return context;
}

struct MusicSetup {
    VideoFormat format;
    VideoQuality quality;
    bool global_header;
};

AVCodecContext* configure_music(const AVCodec* codec, void* user)
{
    const auto& setup = *static_cast<const MusicSetup*>(user);
    const FormatSettings& settings = settings_of(setup.format);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (!context) return nullptr;
    context->sample_fmt = settings.samples;
    context->sample_rate = settings.sample_rate;
    context->time_base = {1, settings.sample_rate};
    av_channel_layout_default(&context->ch_layout, audio_channels);
    if (settings.lossy) context->bit_rate = quality_of(setup.quality).audio_bit_rate;
    if (setup.global_header) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    return context;
}

} // namespace

const char* container_name(VideoFormat format)
{
    return settings_of(format).container;
}

AVDictionary* container_options(VideoFormat format)
{
    AVDictionary* options = nullptr;
    // The index at the front: a player starts before the whole file has come.
    if (format == VideoFormat::mp4) av_dict_set(&options, "movflags", "+faststart", 0);
    return options;
}

PictureLayout video_encoder_layout(VideoFormat format)
{
    return settings_of(format).pixels == AV_PIX_FMT_0RGB32 ? PictureLayout::rgb32 : PictureLayout::yuv420;
}

AVCodecContext* open_picture_encoder(VideoFormat format, VideoQuality quality, FrameRate rate, int32_t width,
                                     int32_t height, bool global_header, int& error)
{
    PictureSetup setup{format, quality, rate, width, height, global_header};
    return open_encoder(settings_of(format).video_encoder, configure_picture, &setup, error);
}

int64_t settle_music_stream(VideoFormat format, const AVCodecContext* codec, AVCodecParameters* stream)
{
    // FLAC's last frame is short: a stated frame size becomes Matroska's default
    // duration, by which readers take the last frame for a whole one, the music up
    // to 0.1 s longer than the pictures. Without it each frame's length is its own.
    if (format == VideoFormat::mkv) stream->frame_size = 0;
    // Opus starts with its encoder's delay (6.5 ms), as packet times below zero that
    // the container's CodecDelay takes back. The Matroska muxer of FFmpeg 5.1 sees
    // only the negative times and moves every stream later to make them zero, the
    // pictures 7 ms late; its successors add the delay to the audio alone, as here.
    if (format == VideoFormat::webm && avformat_version() < AV_VERSION_INT(60, 0, 0)) return codec->initial_padding;
    return 0;
}

AVCodecContext* open_music_encoder(VideoFormat format, VideoQuality quality, bool global_header, int& error)
{
    MusicSetup setup{format, quality, global_header};
    return open_encoder(settings_of(format).audio_encoder, configure_music, &setup, error);
}
