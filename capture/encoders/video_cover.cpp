/*
 * Puts the poster's PNG into the container in one of two ways. For an MP4, add_cover declares a
 * video stream marked as an attached picture, and write_cover later sends the bytes as a packet of
 * that stream. Otherwise add_cover stores the bytes itself and write_cover has nothing to do. No
 * stream may be added between the two calls, because write_cover takes the last stream as the
 * cover's.
 */
#include "capture/encoders/video_cover.h"

#include <cstring>

namespace {

// The width (at 16) or height (at 20) in a PNG's header, which the MP4 states.
int png_dimension(const std::vector<uint8_t>& png, size_t at)
{
    // Too short a PNG gives 0 instead of a read past its end. The bytes are big-endian: 0, 0, 2,
    // 128 make 640.
    if (png.size() < at + 4) return 0;
    return static_cast<int>(uint32_t{png[at]} << 24 | uint32_t{png[at + 1]} << 16 | uint32_t{png[at + 2]} << 8 |
                            png[at + 3]);
}

} // namespace

bool video_format_has_cover(VideoFormat format)
{
    return format == VideoFormat::mp4 || format == VideoFormat::mkv;
}

int add_cover(AVFormatContext* context, VideoFormat format, const std::vector<uint8_t>& png)
{
    AVStream* stream = avformat_new_stream(context, nullptr);
    if (!stream) return AVERROR(ENOMEM);
    AVCodecParameters* parameters = stream->codecpar;
    parameters->codec_id = AV_CODEC_ID_PNG;
    if (format == VideoFormat::mp4) {
        parameters->codec_type = AVMEDIA_TYPE_VIDEO;
        parameters->width = png_dimension(png, 16);
        parameters->height = png_dimension(png, 20);
        stream->disposition = AV_DISPOSITION_ATTACHED_PIC;
        return 0;
    }
    // Matroska keeps an attachment's bytes as the stream's extradata.
    parameters->codec_type = AVMEDIA_TYPE_ATTACHMENT;
    // Allocated with FFmpeg's allocator because the stream's parameters own the extradata and free
    // it with the context. The zeroed padding stays out of extradata_size.
    parameters->extradata = static_cast<uint8_t*>(av_mallocz(png.size() + AV_INPUT_BUFFER_PADDING_SIZE));
    if (!parameters->extradata) return AVERROR(ENOMEM);
    std::memcpy(parameters->extradata, png.data(), png.size());
    parameters->extradata_size = static_cast<int>(png.size());
    av_dict_set(&stream->metadata, "filename", "cover.png", 0);
    av_dict_set(&stream->metadata, "mimetype", "image/png", 0);
    return 0;
}

int write_cover(AVFormatContext* context, VideoFormat format, const std::vector<uint8_t>& png)
{
    if (format != VideoFormat::mp4) return 0;
    AVPacket* packet = av_packet_alloc();
    if (!packet || av_new_packet(packet, static_cast<int>(png.size())) < 0) {
        // Freeing a null packet does nothing, so one branch serves both failures.
        av_packet_free(&packet);
        return AVERROR(ENOMEM);
    }
    std::memcpy(packet->data, png.data(), png.size());
    packet->stream_index = static_cast<int>(context->nb_streams) - 1;
    packet->flags |= AV_PKT_FLAG_KEY;
    packet->pts = packet->dts = 0;
    int result = av_write_frame(context, packet);
    // av_write_frame leaves the packet with its caller, so it is freed here whether or not the
    // write succeeded.
    av_packet_free(&packet);
    return result;
}
