// A key press, not a frame: the encoding and the name may allocate.
#include "app/screenshot.h"
#include "display/display.h"
#include "display/png/indexed_png.h"
#include "platform/i_output_file.h"
#include "platform/i_pictures.h"
#include "platform/i_system.h"
#include "platform/path_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Enough names for every press a frame could take.
constexpr int most_names = 1000;

// "marivane-20270104-093012-000123.png", then "...-000123-2.png" and on for the
// presses that found their name taken; joined with the system's own separator.
std::string screenshot_name(const std::string& folder, const char* stamp, uint32_t frame, int attempt)
{
    char name[96];
    if (attempt == 1)
        std::snprintf(name, sizeof name, "marivane-%s-%06u.png", stamp, static_cast<unsigned>(frame));
    else
        std::snprintf(name, sizeof name, "marivane-%s-%06u-%d.png", stamp, static_cast<unsigned>(frame), attempt);
    return name_of(path_of(folder) / name);
}

void time_stamp(char (&stamp)[32])
{
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    if (!local || std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", local) == 0) std::snprintf(stamp, sizeof stamp, "00000000-000000");
}

// The file made new under the first free name; null (errno says why) when none is.
std::FILE* create_file(const std::string& folder, const char* stamp, uint32_t frame, std::string& path)
{
    for (int attempt = 1; attempt <= most_names; ++attempt) {
        path = screenshot_name(folder, stamp, frame, attempt);
        if (std::FILE* file = i_create_new_file(path.c_str())) return file;
        if (errno != EEXIST) return nullptr;
    }
    return nullptr;
}

bool write_whole(std::FILE* file, const std::vector<uint8_t>& png)
{
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    return std::fclose(file) == 0 && written;
}

} // namespace

void save_screenshot()
{
    const Surface* shown = display.primary_surface;
    if (!shown || !shown->palette) return; // nothing presented yet
    const IndexedPicture picture{shown->pixels.data(), shown->width, shown->height, static_cast<size_t>(shown->pitch),
                                 shown->palette->entries};
    std::vector<uint8_t> png;
    if (!encode_indexed_png(picture, 1, png)) return;
    char stamp[32];
    time_stamp(stamp);
    std::string path;
    std::FILE* file = create_file(i_pictures_folder(), stamp, display.frames_presented, path);
    if (!file || !write_whole(file, png)) {
        std::fprintf(stderr, "%s: the screenshot cannot be saved to %s (%s)\n", i_program_name(), path.c_str(),
                     std::strerror(errno));
        if (file) i_remove_file(path);
        return;
    }
    std::fprintf(stderr, "%s: screenshot saved to %s\n", i_program_name(), path.c_str());
}
