// The encoded video files: the frames' pictures and the music through FFmpeg's
// encoders (libavcodec), muxed in step into one file (libavformat). Every failure
// is said on stderr once; after one, nothing more is written.
#pragma once
#include "capture/arguments/capture_rate.h"
#include "capture/arguments/video_format.h"
#include "capture/arguments/video_quality.h"
#include "capture/capture_phases.h"
#include "capture/encoders/video_pictures.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Empty where this build encodes `format`, else the line that says it does not.
std::string video_encoder_missing(VideoFormat format);
PictureLayout video_encoder_layout(VideoFormat format);
// What the file says of itself besides its title and artist: nothing from the
// wall clock, so the same run gives the same bytes.
struct VideoFacts {
    VideoQuality quality = VideoQuality::high;
    std::string comment;       // the options that make the run again
    int64_t creation_time = 0; // seconds since 1970: the intro's clock at its start
    bool cover = false;        // --poster: its PNG comes by video_encoder_cover
};

// Starts a video into `file`, a new file open for reading and writing (the muxer
// reads back what it wrote to move the index to the front); `name` is for the
// messages. The streams are made with the first picture, which tells the size.
bool video_encoder_open(std::FILE* file, const std::string& name, VideoFormat format, FrameRate rate,
                        const VideoFacts& facts);
// The music as it is mixed (44100 Hz 16-bit stereo), from any thread: it goes into
// the file with the pictures that follow.
void video_encoder_take_samples(const int16_t* stereo, uint32_t frames);
// The next frame's picture, in the layout above, `width` x `height` pixels.
bool video_encoder_write(int32_t width, int32_t height, const std::vector<uint8_t>& picture);
// The poster's PNG as the cover (MP4, MKV), from any thread, once; the file's header
// waits for it, the frames' packets held until then.
void video_encoder_cover(const std::vector<uint8_t>& png);
// The chapters, once the frames are written and before the close (the .webm has none).
void video_encoder_chapters(const std::vector<VideoChapter>& chapters);
// The rest of the music, the encoders' last packets and the file's index; then lets
// go of the file (which stays open). False if anything failed, now or before.
bool video_encoder_close();
