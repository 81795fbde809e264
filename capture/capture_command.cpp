#include "capture/capture_command.h"
#include "platform/i_command_line.h"
#include "platform/path_text.h"

#include <filesystem>

namespace {

// H.264 at a quality that keeps sharp pixels sharp, the usual 4:2:0 for players,
// and the colour tags of the conversion.
const char* const video_settings = " -c:v libx264 -crf 18 -pix_fmt yuv420p"
                                   " -colorspace bt709 -color_primaries bt709 -color_trc bt709 -color_range tv";

// The folder as ffmpeg's file name pattern reads it: a % of its own is written %%.
std::string pattern_text(const std::string& folder)
{
    std::string text;
    for (char c : folder) text += c == '%' ? std::string("%%") : std::string(1, c);
    return text;
}

// A file's name as ffmpeg reads it as a file: one that starts with '-' would be an
// option (the output's name, which no -i precedes), and one with a ':' before any
// folder a protocol ("clip:2.y4m" is protocol "clip"); "./" in front makes either a
// plain path. Names from the root or a drive are left as they are.
std::string file_word(const std::string& name)
{
    std::filesystem::path path = path_of(name);
    const char* separators = std::filesystem::path::preferred_separator == '\\' ? "/\\" : "/";
    bool misread = name.rfind('-', 0) == 0 || name.find(':') < name.find_first_of(separators);
    if (misread && !path.has_root_name() && !path.has_root_directory()) return i_command_word("./" + name);
    return i_command_word(name);
}

std::string frames_input(const CaptureOptions& options)
{
    if (options.output == OutputKind::y4m_stdout) return " -f yuv4mpegpipe -i -";
    if (options.output != OutputKind::png_frames) return " -i " + file_word(options.video_path);
    // PNGs carry no frame rate; their colours become YUV in ffmpeg's own conversion.
    return " -framerate " + frame_rate_text(options.fps) + " -start_number 1 -i " +
           file_word(name_of(path_of(pattern_text(options.out_dir)) / "frame_%06d.png"));
}

// Beside a pipe the WAV is still growing: ffmpeg follows it as it is written (ending
// when nothing more comes for a few seconds) and reads no more of it up front than
// its header, since the capture writes more only as ffmpeg takes the frames.
std::string audio_input(const CaptureOptions& options)
{
    if (options.output != OutputKind::y4m_stdout) return " -i " + file_word(options.audio_path);
    return " -f wav -follow 1 -rw_timeout 5000000 -probesize 32 -i " + i_command_word("file:" + options.audio_path);
}

} // namespace

std::string video_file_name(const CaptureOptions& options)
{
    if (options.output == OutputKind::y4m_stdout) return "marivane.mp4";
    namespace fs = std::filesystem;
    bool frames = options.output == OutputKind::png_frames;
    fs::path source = path_of(frames ? options.out_dir : options.video_path).lexically_normal();
    if (!source.has_filename()) source = source.parent_path(); // "frames/" names the folder "frames"
    std::string stem = name_of(source.filename());
    if (stem.empty() || stem == "." || stem == "..") return "marivane.mp4";
    fs::path video = source;
    video.replace_extension(".mp4");
    if (video == source) video.replace_filename(path_of(name_of(source.stem()) + "-video.mp4"));
    return name_of(video);
}

std::string encoder_command(const CaptureOptions& options)
{
    std::string command = "ffmpeg" + frames_input(options);
    bool with_audio = !options.audio_path.empty();
    if (with_audio) command += audio_input(options);
    // Palette frames go through RGB first: ffmpeg's palette path ignores the matrix.
    if (options.output == OutputKind::png_frames) command += " -vf format=rgb24,scale=out_color_matrix=bt709:out_range=tv";
    command += video_settings;
    if (with_audio) command += " -c:a aac -b:a 192k";
    return command + " -movflags +faststart " + file_word(video_file_name(options));
}
