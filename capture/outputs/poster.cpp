/*
 * Holds on to the newest written frame of the run until one at least a second into the show turns
 * up, then encodes that one and ignores the rest. One file-wide Poster carries the state between
 * calls, so the order matters: poster_start resets it, poster_offer runs per frame, poster_settle
 * encodes the last copy if nothing was encoded yet, and poster_write puts the PNG on disk.
 */
#include "capture/outputs/poster.h"
#include "capture/arguments/capture_size.h"
#include "capture/capture_frame.h"
#include "capture/capture_phases.h"
#include "capture/encoders/video_encoder.h"
#include "capture/outputs/capture_output.h"
#include "capture/outputs/png_frames.h"
#include "platform/path_text.h"

#include <cmath>
#include <filesystem>
#include <system_error>

namespace {

struct Poster {
    std::string path; // empty: no --poster
    FrameLayout layout;
    bool sized = false;
    uint32_t one_second = 0; // frames
    bool cover = false;      // the encoded video takes it as its cover
    bool any = false;        // `frame` holds the latest written, until `png` is made
    CapturedFrame frame;
    std::vector<uint8_t> png;
    bool failed = false;
};

Poster poster;

} // namespace

void poster_start(const CaptureOptions& options)
{
    poster = {};
    poster.path = options.poster_path;
    poster.layout = capture_layout(options);
    poster.sized = options.size_width > 0;
    // Rounded to whole frames: 60000/1001 a second counts as 60.
    poster.one_second = static_cast<uint32_t>(std::lround(frames_per_second(options.fps)));
    poster.cover = options.output == OutputKind::encoded_video;
}

namespace {

void make_png()
{
    bool encoded = poster.sized ? encode_sized_png(poster.frame, poster.layout, poster.png)
                                : encode_indexed_png(poster.frame, poster.layout.scale, poster.png);
    poster.failed = !encoded;
    // Reached at most once a run, since both callers stop once `png` is filled or `failed` is set.
    if (encoded && poster.cover) video_encoder_cover(poster.png);
}

} // namespace

void poster_offer(uint32_t index, const Surface& shown, const Palette& palette)
{
    if (poster.path.empty() || !poster.png.empty() || poster.failed) return;
    copy_frame(index, shown, palette, poster.frame);
    poster.any = true;
    uint32_t show = show_first_frame();
    // A zero means no show frame is known yet. With the show's first frame at 100 and 60 frames a
    // second, index 160 is encoded.
    if (show != 0 && index >= show + poster.one_second) make_png();
}

void poster_settle()
{
    if (!poster.path.empty() && poster.any && poster.png.empty() && !poster.failed) make_png();
}

bool poster_write()
{
    if (poster.path.empty() || !poster.any) return true;
    if (poster.failed) return false;
    // Checked before the run: a file here now is the one --overwrite replaces.
    std::error_code ignored;
    std::filesystem::remove(path_of(poster.path), ignored);
    return write_whole_file(poster.path, poster.png);
}
