#include "capture/capture.h"
#include "app/intro.h"
#include "capture/arguments/capture_repeat.h"
#include "capture/arguments/capture_size.h"
#include "capture/capture_command.h"
#include "capture/capture_phases.h"
#include "capture/capture_pool.h"
#include "capture/capture_program.h"
#include "capture/capture_progress.h"
#include "capture/encoders/audio_encoder.h"
#include "capture/encoders/video_encoder.h"
#include "capture/outputs/capture_existing.h"
#include "capture/outputs/capture_manifest.h"
#include "capture/outputs/capture_output.h"
#include "capture/outputs/poster.h"
#include "capture/outputs/staged_outputs.h"
#include "display/display.h"
#include "music/music.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "platform/i_output_file.h"
#include "platform/i_stop_signal.h"
#include "platform/i_system.h"
#include "platform/path_text.h"
#include "platform/shared/sound/sound_drive.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <thread>

namespace {

struct CaptureRun {
    uint32_t skip = 0;    // the frames before --from: run, mixed, and not written
    bool audio = false;   // a WAV file
    bool flac = false;    // a FLAC file
    bool audio_only = false; // the music alone: the frames are run, no picture is made
    uint32_t taken = 0;   // the frames of a run of the music alone
    bool mixing = false;  // the music is mixed: for the WAV, or for an encoded video
    bool failed = false;
    bool stopped = false; // no frame is taken after this
    int stop_signal = 0;  // the signal that ended the run early, or 0
    int64_t start_time = 0; // the intro's clock at its start: --start-time, or now
    StagedFile wav;       // the WAV or FLAC under its hidden name until the run is whole, or
    bool live_wav = false; // under its own, for the reader of the stream
    std::FILE* flac_file = nullptr;
};

CaptureRun run;

// How long a run whose reader went away waits for a stop signal that may have ended both.
constexpr int reader_gone_grace_ms = 100;

void stop_run()
{
    run.stopped = true;
    i_post_message({msg_close, 0});
}

void fail_run()
{
    run.failed = true;
    stop_run();
}

// The frames written, or for the music alone, those whose samples are.
uint32_t frames_written()
{
    return run.audio_only ? run.taken : pool_written();
}

// Between two frames: a stop signal ends the run here, before this frame is taken,
// so the frames and the samples written both end with the frame before it.
void take_frame(uint32_t index, const Surface& shown, const Palette& palette, void*)
{
    if (run.stopped) return;
    phases_observe(index);
    run.stop_signal = i_stop_signal();
    if (run.stop_signal != 0) return stop_run();
    // Numbered from 1 in the output, so its first frame is its own frame 1.
    if (index > run.skip && run.audio_only) ++run.taken;
    else if (index > run.skip && !pool_submit(index - run.skip, shown, palette)) return fail_run();
    if (index > run.skip) poster_offer(index, shown, palette);
    // The samples up to this present, mixed with the volume this frame set.
    if (run.mixing) sound_drive_to(sound_frames_for_presents(index, headless.rate));
    if (index > run.skip) manifest_samples_done(index - run.skip);
    if (run.audio && !headless_audio_ok()) return fail_run();
    progress_update(frames_written());
}

uint32_t default_workers()
{
    return std::clamp(std::thread::hardware_concurrency(), 2u, 4u);
}

// Enough copies to keep every worker busy, within a quarter gigabyte of encoded
// frames (a y4m frame at scale 8 is 59 MB): the most frames the pool holds at once.
uint32_t queue_depth_for(const CaptureOptions& options, uint32_t workers)
{
    FrameLayout layout = capture_layout(options);
    // A video picture takes up to 4 bytes a pixel, a sized PNG's RGB rows 3, an indexed one 1.
    uint64_t pixel_bytes = options.output != OutputKind::png_frames ? 4 : options.size_width > 0 ? 3 : 1;
    uint64_t frame_bytes = static_cast<uint64_t>(layout.width) * static_cast<uint64_t>(layout.height) * pixel_bytes;
    uint64_t fitting = std::max<uint64_t>(2, (uint64_t{256} << 20) / frame_bytes);
    return static_cast<uint32_t>(std::min<uint64_t>(2 * workers, fitting));
}

uint32_t workers_for(const CaptureOptions& options)
{
    return options.threads > 0 ? options.threads : default_workers();
}

PoolSetup pool_setup_for(const CaptureOptions& options)
{
    PoolSetup setup;
    setup.workers = workers_for(options);
    setup.queue_depth = queue_depth_for(options, setup.workers);
    setup.encode = output_encoder();
    setup.write = output_writer();
    if (!manifest_wanted()) return setup;
    // The manifest's digests and lines come with the encoding and the writing.
    static PoolSetup plain;
    plain = setup;
    setup.encode = [](const CapturedFrame& frame, std::vector<uint8_t>& bytes, void* user) {
        if (!plain.encode(frame, bytes, user)) return false;
        manifest_hash_picture(frame);
        return true;
    };
    setup.write = [](const CapturedFrame& frame, const std::vector<uint8_t>& bytes, void* user) {
        return plain.write(frame, bytes, user) && manifest_write_line(frame);
    };
    return setup;
}

void drive_intro(const CaptureOptions& options, int64_t start_time)
{
    headless.start_time = start_time;
    headless.present_hook = take_frame;
    headless.present_user = nullptr;
    for (uint32_t frame : options.presses) headless_post_after(frame - 1, {msg_lbutton_down, 0});
    if (options.frames > 0) headless_post_after(options.frames, {msg_close, 0});
    // Nothing to hear (no WAV, no encoded video): the music is neither unpacked nor mixed, as with --mute.
    music_muted = !run.mixing;
    run_intro();
    headless.present_hook = nullptr;
}

// The summary, what was written, the options that repeat the run and the encoder
// line, all on stderr: stdout carries the stream or nothing.
void report(const CaptureOptions& options, uint32_t frames, double seconds, bool interrupted)
{
    bool piped = options.output == OutputKind::y4m_stdout;
    std::string where = options.output == OutputKind::png_frames   ? options.out_dir
                        : options.output == OutputKind::audio_only ? options.audio_path
                        : piped                                    ? "standard output"
                                                                   : options.video_path;
    std::string summary = summary_text(frames, where, seconds, headless.rate, interrupted);
    capture_message(stderr, "%s\n", summary.c_str());
    uint64_t bytes = options.output == OutputKind::audio_only ? file_bytes(options.audio_path) : output_bytes();
    capture_message(stderr, "written: %s\n", video_text(frames, headless.rate, bytes).c_str());
    capture_message(stderr, "repeat with: %s\n", repeat_options(options, run.start_time).c_str());
    // An encoded video is finished; the frames and the stream still need ffmpeg, with
    // a command printed bare, for copying into a shell.
    if (options.output != OutputKind::encoded_video && options.output != OutputKind::audio_only)
        std::fprintf(stderr, "%s\n", encoder_command(options).c_str());
}

// A WAV file is written under a hidden name; a device, or the WAV that the reader
// of a live stream takes as it grows, directly.
bool open_wav(const CaptureOptions& options)
{
    const char* path = options.audio_path.c_str();
    bool device = i_path_kind(path) == PathKind::device;
    run.live_wav = audio_read_live(options) && !device;
    if (run.live_wav || device) return headless_audio_write_wav(path);
    std::FILE* file = open_staged(options.audio_path, options.overwrite, false, "audio file", run.wav);
    return file && headless_audio_write_wav_into(file, path);
}

// A FLAC file is always a new one of its own: its muxer goes back to the header at the end.
bool open_flac(const CaptureOptions& options)
{
    if (i_path_kind(options.audio_path.c_str()) == PathKind::device) {
        capture_message(stderr, "cannot write the music to %s: a .flac file is written back at its end, so "
                                "not into a device or pipe (a .wav can be)\n",
                        options.audio_path.c_str());
        return false;
    }
    run.flac_file = open_staged(options.audio_path, options.overwrite, true, "audio file", run.wav);
    return run.flac_file && audio_encoder_open(run.flac_file, options.audio_path);
}

bool close_flac()
{
    if (!run.flac_file) return true;
    bool ok = audio_encoder_close();
    errno = 0;
    if (std::fclose(run.flac_file) != 0 && ok) {
        capture_message(stderr, "cannot close the audio file %s: %s\n", run.wav.path.c_str(),
                        std::strerror(errno ? errno : EIO));
        ok = false;
    }
    run.flac_file = nullptr;
    return ok;
}

// The music's samples as they are mixed, to the video and the FLAC file that take them.
void to_video_and_flac(const int16_t* stereo, uint32_t frames)
{
    video_encoder_take_samples(stereo, frames);
    audio_encoder_take_samples(stereo, frames);
}

SampleListener music_sink(const CaptureOptions& options)
{
    bool video = options.output == OutputKind::encoded_video;
    if (video && run.flac) return to_video_and_flac;
    if (video) return video_encoder_take_samples;
    return run.flac ? audio_encoder_take_samples : nullptr;
}

// Nothing of a run that failed or wrote no frame takes a name: neither holds music to trust.
void discard_outputs(const CaptureOptions& options, bool wav_opened)
{
    output_discard();
    manifest_discard();
    i_drop_file(run.wav);
    if (!run.live_wav || !wav_opened || i_path_kind(options.audio_path.c_str()) != PathKind::file) return;
    std::error_code ignored;
    std::filesystem::remove(path_of(options.audio_path), ignored);
}

// The video, then the WAV, then the manifest take their names.
bool place_outputs()
{
    if (!output_place()) {
        i_drop_file(run.wav);
        manifest_discard();
        return false;
    }
    if (!place_staged(run.wav)) {
        manifest_discard();
        return false;
    }
    return manifest_place();
}

// The stream's reader went away (reader_gone) or stopped reading at a stop signal
// (stopped): not a fault of the run, so what it wrote is kept, the WAV finished. Ctrl+C
// reaches the reader and the tool at once, and the reader's end may be seen first: a
// stop signal just after it still makes the run an interrupted one.
StreamWrite stream_cut_short()
{
    StreamWrite end = output_stream_end();
    if (end == StreamWrite::reader_gone && i_wait_stop_signal(reader_gone_grace_ms)) end = StreamWrite::stopped;
    if (end == StreamWrite::stopped) run.stop_signal = i_stop_signal();
    return end == StreamWrite::failed ? StreamWrite::done : end;
}

bool start_outputs(const CaptureOptions& options, bool& wav_opened)
{
    headless_reset();
    // Set once: the clocks, the samples and the outputs all read it from here.
    headless.rate = options.fps;
    i_name_program(capture_program);
    wav_opened = false;
    // The music goes to the encoded video and the FLAC as it is mixed, and through the manifest.
    SampleListener sink = music_sink(options);
    manifest_forward_samples(sink);
    headless_audio_listen(!options.manifest_path.empty() && run.mixing ? manifest_take_samples : sink);
    run.start_time = options.start_time >= 0 ? options.start_time : static_cast<int64_t>(std::time(nullptr));
    if (!clear_earlier_outputs(options) || !output_open(options, run.start_time)) return false;
    if (!manifest_open(options, run.start_time, queue_depth_for(options, workers_for(options)), run.mixing))
        return false;
    wav_opened = run.audio && open_wav(options);
    if (run.audio && !wav_opened) return false;
    if (run.flac && !open_flac(options)) return false;
    headless_audio_skip(sound_frames_for_presents(run.skip, headless.rate));
    if (run.audio_only || pool_start(pool_setup_for(options))) return true;
    capture_message(stderr, "cannot start the encoder threads\n");
    return false;
}

// The sample frames of the first `frames` frames written.
uint64_t written_samples(uint32_t frames)
{
    return sound_frames_for_presents(uint64_t{run.skip} + frames, headless.rate) -
           sound_frames_for_presents(run.skip, headless.rate);
}

// An intro that closed before the first frame to write leaves nothing: a mistake
// to say (a stop signal is not one).
bool wrote_a_frame(const CaptureOptions& options)
{
    if (frames_written() > 0 || run.stop_signal != 0) return true;
    if (run.skip > 0) {
        capture_message(stderr, "the intro closed after frame %u, before --from's frame %u: nothing written\n",
                        headless.presents, run.skip + 1);
    } else if (!options.presses.empty()) {
        capture_message(stderr, "no frame written: the press at frame %u (--press, --press-at) ends the "
                                "intro before its first frame is shown\n",
                        *std::min_element(options.presses.begin(), options.presses.end()));
    } else {
        capture_message(stderr, "no frame written: the intro closed before its first frame\n");
    }
    return false;
}

} // namespace

int run_capture(const CaptureOptions& options)
{
    run = CaptureRun{};
    run.skip = options.skip;
    run.flac = !options.audio_path.empty() && options.audio_format == AudioFormat::flac;
    run.audio = !options.audio_path.empty() && !run.flac;
    run.audio_only = options.output == OutputKind::audio_only;
    run.mixing = run.audio || run.flac || options.output == OutputKind::encoded_video;
    phases_reset();
    poster_start(options);
    // From the start, so that a Ctrl+C while the outputs are made leaves none half made.
    i_catch_stop_signals();
    bool wav_opened = false;
    if (!start_outputs(options, wav_opened)) {
        output_close();
        headless_audio_listen(nullptr);
        if (wav_opened) headless_audio_finish();
        close_flac();
        discard_outputs(options, wav_opened);
        i_release_stop_signals();
        // Stopped while a named pipe waited for its reader: nothing was made.
        if (output_stream_end() != StreamWrite::stopped) return 1;
        report(options, 0, 0, true);
        return 128 + i_stop_signal();
    }
    uint32_t last = last_frame_of(options);
    progress_start(last > options.skip ? last - options.skip : 0);
    drive_intro(options, run.start_time);
    manifest_samples_end();
    bool ok = (run.audio_only || pool_finish()) && !run.failed;
    if (options.output == OutputKind::encoded_video) video_encoder_chapters(phase_chapters(run.skip, pool_written()));
    poster_settle();
    progress_end();
    StreamWrite cut = stream_cut_short();
    ok = output_close() && (ok || cut != StreamWrite::done);
    ok = manifest_close() && ok;
    if (ok && pool_written() > 0) ok = poster_write();
    // With the encoders' last frames and the index, which the close writes.
    double seconds = progress_seconds();
    headless_audio_listen(nullptr);
    // The frames made after the last one written are lost, and so are their samples.
    uint64_t kept = cut == StreamWrite::done ? UINT64_MAX : written_samples(frames_written());
    if (run.audio) ok = headless_audio_finish(kept) && ok;
    ok = close_flac() && ok;
    // A stream's reader that went or stalled took what there was, even nothing.
    bool cut_short = cut != StreamWrite::done;
    ok = ok && (cut_short || wrote_a_frame(options));
    // Stopped before its first frame: nothing to keep, and the earlier files stay.
    bool empty = ok && frames_written() == 0 && !cut_short;
    if (!ok || empty) discard_outputs(options, wav_opened);
    else ok = place_outputs();
    // A signal after the last frame was taken changes nothing: the run is complete.
    i_release_stop_signals();
    if (!ok) return 1;
    if (empty) {
        capture_message(stderr, "interrupted before the first frame: nothing written\n");
        return 128 + run.stop_signal;
    }
    if (cut == StreamWrite::reader_gone) {
        capture_message(stderr, "the reader of the video went away\n");
        return 1;
    }
    report(options, frames_written(), seconds, run.stop_signal != 0);
    return run.stop_signal != 0 ? 128 + run.stop_signal : 0;
}
