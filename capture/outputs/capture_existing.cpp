/*
 * Looks at what already stands at the run's output names before anything is written there.
 * Refusals are first gathered from the frame folder and from each named file, then printed
 * together, and a single one ends the call with nothing removed. Deletion comes after that point,
 * so a refused run leaves the earlier capture whole.
 */
#include "capture/outputs/capture_existing.h"
#include "capture/capture_program.h"
#include "capture/outputs/capture_output.h"
#include "platform/i_output_file.h"
#include "platform/path_text.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool is_frame_name(const std::string& name)
{
    // Ten is the prefix's six characters plus the suffix's four, so the two can't overlap and the
    // subtraction can't wrap. "frame_.png" just passes; the middle is not checked for digits.
    return name.size() >= 10 && name.compare(0, 6, "frame_") == 0 && name.compare(name.size() - 4, 4, ".png") == 0;
}

// The frame files of the folder, a missing folder having none.
std::vector<fs::path> frame_files(const std::string& folder)
{
    std::vector<fs::path> found;
    std::error_code error;
    // The error_code forms report through `error` instead of throwing, so a folder that can't be
    // opened ends the loop before its first pass.
    for (fs::directory_iterator it(path_of(folder), error), end; !error && it != end; it.increment(error)) {
        std::error_code kind_error;
        // symlink_status looks at the link itself: a link to a folder counts as a frame file here,
        // and removing it later takes the link, not its target.
        if (is_frame_name(name_of(it->path().filename())) &&
            it->symlink_status(kind_error).type() != fs::file_type::directory)
            found.push_back(it->path());
    }
    return found;
}

bool remove_entry(const fs::path& path)
{
    std::error_code error;
    // fs::remove returns false without an error when nothing is at the path. That counts as
    // success, since the name is free either way.
    if (fs::remove(path, error) || !error) return true;
    capture_message(stderr, "cannot remove %s: %s\n", name_of(path).c_str(), error.message().c_str());
    return false;
}

// A problem with what is at the video or WAV name, or "" when it may be written.
std::string check_file(const std::string& option, const std::string& path, bool overwrite)
{
    // A device passes even without --overwrite, while links, folders and other kinds are refused
    // even with it.
    switch (i_path_kind(path.c_str())) {
    case PathKind::missing:
    case PathKind::device:
        return {};
    case PathKind::file:
        if (overwrite) return {};
        return path + " (" + option + ") exists: --overwrite (or -y) replaces it";
    case PathKind::link:
        return path + " (" + option + ") is a symbolic link: the capture never writes through one, so name the file itself";
    case PathKind::folder:
        return path + " (" + option + ") is a folder";
    case PathKind::other:
        break;
    }
    return path + " (" + option + ") is neither a file nor a device";
}

} // namespace

bool clear_earlier_outputs(const CaptureOptions& options)
{
    std::vector<std::string> problems;
    bool frames_out = options.output == OutputKind::png_frames;
    // The folder is read only when this run writes PNG frames; any other output leaves old frames
    // there alone.
    std::vector<fs::path> old_frames = frames_out ? frame_files(options.out_dir) : std::vector<fs::path>{};
    size_t frames = old_frames.size();
    if (frames > 0 && !options.overwrite)
        problems.push_back(options.out_dir + " already holds " + std::to_string(frames) +
                           (frames == 1 ? " frame file" : " frame files") +
                           " (frame_*.png) of an earlier capture: --overwrite (or -y) removes them first");
    struct NamedFile {
        const char* option;
        std::string path;
    };
    std::vector<NamedFile> files;
    if (!options.video_path.empty() && options.output != OutputKind::y4m_stdout)
        files.push_back({"--video", options.video_path});
    if (!options.audio_path.empty()) files.push_back({"--audio", options.audio_path});
    if (!options.manifest_path.empty()) files.push_back({"--manifest", options.manifest_path});
    if (!options.poster_path.empty()) files.push_back({"--poster", options.poster_path});
    for (const NamedFile& file : files)
        if (std::string problem = check_file(file.option, file.path, options.overwrite); !problem.empty())
            problems.push_back(problem);
    for (const std::string& problem : problems) capture_message(stderr, "%s\n", problem.c_str());
    if (!problems.empty()) return false;
    // Only now that nothing is refused: the old frames go, and the WAV a live stream's
    // reader takes as it grows. The video and any other WAV are replaced only by
    // their new files once whole (StagedFile).
    bool removed = true;
    // remove_entry stands before the &&, so one failure doesn't keep the remaining files from
    // being tried and reported.
    for (const fs::path& path : old_frames) removed = remove_entry(path) && removed;
    if (!options.audio_path.empty() && audio_read_live(options) &&
        i_path_kind(options.audio_path.c_str()) == PathKind::file)
        removed = remove_entry(path_of(options.audio_path)) && removed;
    return removed;
}
