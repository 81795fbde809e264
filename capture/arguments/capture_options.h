// What the capture is told: the options record, filled by the parser (arguments/)
// and read by every part of the run.
#pragma once
#include "capture/arguments/audio_format.h"
#include "capture/arguments/capture_rate.h"
#include "capture/arguments/capture_size.h"
#include "capture/arguments/capture_time.h"
#include "capture/arguments/video_format.h"
#include "capture/arguments/video_quality.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the capture writes, decided once from --out, --video and --audio by the parser.
enum class OutputKind {
    png_frames,    // numbered PNG files in the --out folder
    y4m_file,      // one YUV4MPEG2 stream into the --video file, device or pipe
    y4m_stdout,    // that stream on standard output (--video -)
    encoded_video, // a video file with the music, in `container`
    audio_only,    // the music alone (--audio without --out or --video): no picture is made
};

struct CaptureOptions {
    std::string out_dir;        // PNG frames go here, or
    std::string video_path;     // one video or YUV4MPEG2 stream ("-": standard output)
    OutputKind output = OutputKind::png_frames;
    VideoFormat container = VideoFormat::y4m; // an encoded video's: .mp4, .webm or .mkv
    uint32_t frames = 0;        // the last frame of the run; 0: until the intro closes by itself
    FrameRate fps;              // 60 frames a second unless told
    int32_t scale = 1;          // every pixel as a scale x scale block
    int32_t size_width = 0;     // --size: the frame the scaled picture is centred in, or 0
    int32_t size_height = 0;
    FrameFit fit = FrameFit::whole; // --fit: how the picture fills that frame
    uint32_t threads = 0;       // encoder threads; 0: from the processor count
    int64_t start_time = -1;    // -1: the real current time
    std::vector<uint32_t> presses;
    // --from, --duration and --press-at as given; once parsed, --press-at is in
    // `presses`, --duration in `frames`, and --from in `skip`.
    std::optional<CaptureTime> from, duration;
    std::vector<CaptureTime> press_times;
    uint32_t skip = 0;          // frames computed (the intro is a state machine) but not written
    std::string audio_path;     // the music as a WAV or FLAC file, mixed in step with the frames
    AudioFormat audio_format = AudioFormat::wav; // by --audio's extension
    std::string poster_path;    // one frame as a PNG (--poster)
    std::string manifest_path;  // a line for each frame written: its time and digests
    VideoQuality quality = VideoQuality::high; // an encoded video's (--quality)
    bool overwrite = false;     // replace the frames, video and WAV of an earlier run
    bool help = false;
    bool version = false;
};
