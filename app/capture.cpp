#include "app/capture.h"
#include "app/capture_command.h"
#include "app/capture_output.h"
#include "app/capture_pool.h"
#include "app/capture_progress.h"
#include "app/intro.h"
#include "display/display.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "platform/sound_drive.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <thread>

namespace {

struct CaptureRun {
    uint32_t fps = 60;
    bool audio = false;
    bool failed = false;
};

CaptureRun run;

void stop_run()
{
    run.failed = true;
    i_post_message({msg_close, 0});
}

void take_frame(uint32_t index, const Surface& shown, const Palette& palette, void*)
{
    if (run.failed) return;
    if (!pool_submit(index, shown, palette)) return stop_run();
    // The samples up to this present, mixed with the volume this frame set.
    if (run.audio) sound_drive_to(sound_frames_for_presents(index, run.fps));
    if (run.audio && !headless_audio_ok()) return stop_run();
    progress_update(pool_written());
}

uint32_t default_workers()
{
    return std::clamp(std::thread::hardware_concurrency(), 2u, 4u);
}

// Enough copies to keep every worker busy, within a quarter gigabyte of encoded
// frames (a y4m frame at scale 8 is 59 MB).
PoolSetup pool_setup_for(const CaptureOptions& options)
{
    PoolSetup setup;
    setup.workers = options.threads > 0 ? options.threads : default_workers();
    uint64_t frame_bytes = static_cast<uint64_t>(screen_width) * screen_height * options.scale * options.scale;
    if (!options.video_path.empty()) frame_bytes *= 3;
    uint64_t fitting = std::max<uint64_t>(2, (uint64_t{256} << 20) / frame_bytes);
    setup.queue_depth = static_cast<uint32_t>(std::min<uint64_t>(2 * setup.workers, fitting));
    setup.encode = output_encoder();
    setup.write = output_writer();
    return setup;
}

void drive_intro(const CaptureOptions& options)
{
    headless.fps = options.fps;
    headless.start_time = options.start_time >= 0 ? options.start_time : static_cast<int64_t>(std::time(nullptr));
    headless.present_hook = take_frame;
    headless.present_user = nullptr;
    for (uint32_t frame : options.presses) headless_post_after(frame - 1, {msg_lbutton_down, 0});
    if (options.frames > 0) headless_post_after(options.frames, {msg_close, 0});
    run_intro();
    headless.present_hook = nullptr;
}

// The summary and the encoder line; on stderr when stdout carries the video.
bool report(const CaptureOptions& options, uint32_t frames, double seconds)
{
    bool piped = options.video_path == "-";
    std::FILE* out = piped ? stderr : stdout;
    std::string where = options.video_path.empty() ? options.out_dir : piped ? "standard output" : options.video_path;
    std::fprintf(out, "%s\n", summary_text(frames, where, seconds, options.fps).c_str());
    std::fprintf(out, "%s\n", encoder_command(options).c_str());
    if (piped || std::fflush(stdout) == 0) return true;
    std::perror("marivane-capture: cannot write to standard output");
    return false;
}

} // namespace

int run_capture(const CaptureOptions& options)
{
    if (!output_open(options)) return 1;
    run = {options.fps, !options.audio_path.empty(), false};
    headless_reset();
    bool started = !run.audio || headless_audio_write_wav(options.audio_path.c_str());
    if (started && !pool_start(pool_setup_for(options))) {
        std::fprintf(stderr, "marivane-capture: cannot start the encoder threads\n");
        started = false;
    }
    if (!started) {
        output_close();
        return 1;
    }
    progress_start(options.frames, options.fps);
    drive_intro(options);
    bool ok = pool_finish() && !run.failed;
    double seconds = progress_seconds();
    progress_end();
    ok = output_close() && ok;
    if (run.audio) ok = headless_audio_finish() && ok;
    if (!ok) return 1;
    return report(options, pool_written(), seconds) ? 0 : 1;
}
