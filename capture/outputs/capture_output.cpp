#include "capture/outputs/capture_output.h"
#include "capture/arguments/capture_size.h"
#include "capture/arguments/run_words.h"
#include "capture/capture_program.h"
#include "capture/encoders/video_encoder.h"
#include "capture/outputs/png_frames.h"
#include "capture/outputs/staged_outputs.h"
#include "capture/outputs/y4m_frames.h"
#include "platform/headless/headless.h"
#include "platform/i_output_file.h"
#include "platform/i_stop_signal.h"
#include "platform/path_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

std::string folder;
FrameLayout layout;
bool sized = false; // --size: RGB PNGs, as the margins need a black the palette may lack
std::FILE* stream = nullptr;
std::string stream_name;
StagedFile video_file; // the video under its hidden name until the run is whole
std::vector<std::string> made_folders; // the --out folders this run made, the deepest first
bool header_written = false;
OutputKind kind = OutputKind::png_frames;
VideoFormat container = VideoFormat::y4m; // an encoded video's
StreamWrite stream_end = StreamWrite::done; // what ended the stream early, if anything
uint64_t bytes_written = 0; // the frame files' or the stream's, as written

void report_failure(const char* what, const std::string& name, int error)
{
    capture_message(stderr, "cannot %s %s: %s\n", what, name.c_str(), std::strerror(error ? error : EIO));
}

// The folders that do not exist yet, the deepest first: a run that writes no frame
// takes them away again.
void note_missing_folders(const std::string& dir)
{
    made_folders.clear();
    std::error_code error;
    namespace fs = std::filesystem;
    for (fs::path at = path_of(dir); !at.empty() && !fs::exists(fs::symlink_status(at, error)); at = at.parent_path()) {
        made_folders.push_back(name_of(at));
        if (at == at.parent_path()) break;
    }
}

bool prepare_folder(const std::string& dir)
{
    note_missing_folders(dir);
    std::error_code error;
    std::filesystem::create_directories(path_of(dir), error);
    if (!error && std::filesystem::is_directory(path_of(dir), error) && i_folder_writable(dir.c_str())) return true;
    capture_message(stderr, "cannot write to the folder %s: %s\n", dir.c_str(),
                    error ? error.message().c_str() : std::strerror(errno ? errno : ENOTDIR));
    return false;
}

bool open_standard_output()
{
    if (i_is_terminal(stdout)) {
        capture_message(stderr, "--video - writes binary frames: pipe it into an encoder\n");
        return false;
    }
    stream_name = "standard output";
    stream = stdout;
    return true;
}

bool open_stream(const std::string& path, bool overwrite)
{
    stream_name = path;
    // A device or a named pipe is written into; anything else is made new.
    if (i_path_kind(path.c_str()) != PathKind::device) {
        stream = open_staged(path, overwrite, false, "video file", video_file);
        return stream != nullptr;
    }
    errno = 0;
    stream = i_open_device(path.c_str());
    // A named pipe whose reader never came, and a stop signal: not a failure.
    if (!stream && errno == EINTR && i_stop_signal() != 0) stream_end = StreamWrite::stopped;
    else if (!stream) report_failure("create the video file", stream_name, errno);
    return stream != nullptr;
}

// An encoded video is a new file of its own: its muxer seeks back and reads what it
// wrote, which no device or pipe allows.
bool open_encoded(const std::string& path, bool overwrite, const VideoFacts& facts)
{
    stream_name = path;
    if (i_path_kind(path.c_str()) == PathKind::device) {
        capture_message(stderr, "cannot write the video to %s: an .mp4, .webm or .mkv file is "
                                "written back at its end, so not into a device or pipe (.y4m and - can be)\n",
                        path.c_str());
        return false;
    }
    stream = open_staged(path, overwrite, true, "video file", video_file);
    return stream && video_encoder_open(stream, path, container, headless.rate, facts);
}

// A reader that went away or stopped reading is for the run to tell, not a write error.
bool stream_write(const void* data, size_t size)
{
    errno = 0;
    StreamWrite result = i_write_stream(stream, data, size);
    if (result == StreamWrite::done) {
        bytes_written += size;
        return true;
    }
    if (result == StreamWrite::failed) report_failure("write the video to", stream_name, errno);
    stream_end = result;
    return false;
}

bool encode_png(const CapturedFrame& frame, std::vector<uint8_t>& bytes, void*)
{
    return sized ? encode_sized_png(frame, layout, bytes) : encode_indexed_png(frame, layout.scale, bytes);
}

bool write_png(const CapturedFrame& frame, const std::vector<uint8_t>& bytes, void*)
{
    if (!write_whole_file(folder + "/" + frame_file_name(frame.index), bytes)) return false;
    bytes_written += bytes.size();
    return true;
}

bool encode_y4m(const CapturedFrame& frame, std::vector<uint8_t>& bytes, void*)
{
    encode_y4m_frame(frame, layout, bytes);
    return true;
}

bool encode_video(const CapturedFrame& frame, std::vector<uint8_t>& bytes, void*)
{
    encode_framed_picture(frame, layout, video_encoder_layout(container), bytes);
    return true;
}

bool write_video(const CapturedFrame&, const std::vector<uint8_t>& bytes, void*)
{
    return video_encoder_write(layout.width, layout.height, bytes);
}

// The header waits for the first frame: a stream without one holds no frame.
bool write_y4m(const CapturedFrame&, const std::vector<uint8_t>& bytes, void*)
{
    if (!header_written) {
        std::string header = y4m_header(layout.width, layout.height, headless.rate);
        if (!stream_write(header.data(), header.size())) return false;
        header_written = true;
    }
    return stream_write(bytes.data(), bytes.size());
}

} // namespace

bool output_read_live(const CaptureOptions& options)
{
    if (options.output == OutputKind::png_frames || options.output == OutputKind::audio_only) return false;
    return options.output == OutputKind::y4m_stdout || i_path_kind(options.video_path.c_str()) == PathKind::device;
}

bool audio_read_live(const CaptureOptions& options)
{
    return options.audio_format == AudioFormat::wav && output_read_live(options);
}

bool output_open(const CaptureOptions& options, int64_t start_time)
{
    folder = options.out_dir;
    layout = capture_layout(options);
    sized = options.size_width > 0;
    stream = nullptr;
    video_file = {};
    made_folders.clear();
    header_written = false;
    stream_end = StreamWrite::done;
    bytes_written = 0;
    kind = options.output;
    container = options.container;
    switch (kind) {
    case OutputKind::png_frames: return prepare_folder(folder);
    case OutputKind::y4m_file: return open_stream(options.video_path, options.overwrite);
    case OutputKind::y4m_stdout: return open_standard_output();
    case OutputKind::encoded_video:
        return open_encoded(options.video_path, options.overwrite,
                            {options.quality, run_words(options, start_time), start_time, !options.poster_path.empty()});
    case OutputKind::audio_only: return true; // the music's file is the run's to open
    }
    return false;
}

EncodeFrame output_encoder()
{
    if (kind == OutputKind::png_frames) return encode_png;
    return kind == OutputKind::encoded_video ? encode_video : encode_y4m;
}

WriteFrame output_writer()
{
    if (kind == OutputKind::png_frames) return write_png;
    return kind == OutputKind::encoded_video ? write_video : write_y4m;
}

bool output_close()
{
    if (!stream) return true;
    bool encoded_ok = kind != OutputKind::encoded_video || video_encoder_close();
    errno = 0;
    bool ok = std::fflush(stream) == 0 && encoded_ok;
    if (!ok && encoded_ok) report_failure("write the video to", stream_name, errno);
    if (stream != stdout && std::fclose(stream) != 0 && ok) {
        report_failure("close", stream_name, errno);
        ok = false;
    }
    stream = nullptr;
    return ok;
}

StreamWrite output_stream_end()
{
    return stream_end;
}

bool output_place()
{
    return place_staged(video_file);
}

uint64_t file_bytes(const std::string& name)
{
    std::error_code error;
    uintmax_t size = std::filesystem::file_size(path_of(name), error);
    return error ? 0 : static_cast<uint64_t>(size);
}

uint64_t output_bytes()
{
    // The muxer writes back into the file at its end: its size is the one to tell.
    return kind == OutputKind::encoded_video ? file_bytes(stream_name) : bytes_written;
}

void output_discard()
{
    i_drop_file(video_file);
    // Only an empty folder goes.
    std::error_code ignored;
    for (const std::string& made : made_folders) std::filesystem::remove(path_of(made), ignored);
    made_folders.clear();
}

std::string frame_file_name(uint32_t index)
{
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06u.png", index);
    return name;
}

bool write_whole_file(const std::string& path, const std::vector<uint8_t>& bytes)
{
    errno = 0;
    // Never over an earlier file, nor through a link someone put at the name.
    std::FILE* file = i_create_new_file(path.c_str());
    if (!file) {
        report_failure("create", path, errno);
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
    int error = errno;
    ok = std::fclose(file) == 0 && ok;
    if (ok) return true;
    report_failure("write", path, error ? error : errno);
    // A cut-off frame would pass for a whole one; the file is this run's own.
    std::error_code ignored;
    std::filesystem::remove(path_of(path), ignored);
    return false;
}
