// Draws the intro's pictures and its icon, always the same way, and writes them
// as bitmap files (and an icon file at the four sizes Windows shows) into a folder:
//   make_images OUTDIR [--preview PREVIEWDIR]
//   make_images --icon-png PNGDIR
//   make_images --web-icons PNGDIR
// With --preview it also writes enlarged PNGs of every picture, the icon at 16
// and 32 pixels, and a sheet of the sprites in their on-screen colours. With
// --icon-png it writes only the icon as PNGs at the desktop theme's sizes, from
// 16 to 256 pixels; with --web-icons at the web page's: 32, 192 and 512.
#include "tools/images/bmp_file.h"
#include "tools/images/icon_file.h"
#include "tools/images/icon_theme.h"
#include "tools/images/pictures.h"
#include "tools/images/preview.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

namespace {

struct Options {
    std::string output_directory;
    std::string preview_directory; // empty: no previews
    std::string icon_png_directory; // set: only the icon PNGs
    std::span<const int> icon_png_sizes;
};

bool parse_options(int argc, char** argv, Options& options)
{
    if (argc == 2) {
        options.output_directory = argv[1];
        return true;
    }
    if (argc == 3 && (std::string(argv[1]) == "--icon-png" || std::string(argv[1]) == "--web-icons")) {
        options.icon_png_directory = argv[2];
        options.icon_png_sizes = std::string(argv[1]) == "--icon-png" ? icon_theme_sizes() : web_icon_sizes();
        return true;
    }
    if (argc == 4 && std::string(argv[2]) == "--preview") {
        options.output_directory = argv[1];
        options.preview_directory = argv[3];
        return true;
    }
    return false;
}

std::vector<Picture> draw_all_pictures()
{
    std::vector<Picture> pictures;
    pictures.push_back(draw_rings());
    for (int size : {8, 16, 32, 64}) pictures.push_back(draw_bubble(size));
    pictures.push_back(draw_logo());
    std::vector<Picture> fish{draw_pink_fish(), draw_golden_fish(), draw_tri_fish()};
    for (const Picture& right_facing : fish) pictures.push_back(right_facing);
    for (const Picture& right_facing : fish)
        pictures.push_back(mirrored_left_right(right_facing, right_facing.name + "L"));
    pictures.push_back(draw_font());
    pictures.push_back(draw_signet());
    return pictures;
}

bool write_bytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) std::fprintf(stderr, "make_images: cannot write %s\n", path.string().c_str());
    return static_cast<bool>(out);
}

bool make_directory(const std::string& directory)
{
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) std::fprintf(stderr, "make_images: cannot make %s\n", directory.c_str());
    return !error;
}

bool write_previews(const std::vector<Picture>& pictures, const std::vector<IconImage>& icon,
                    const std::string& directory)
{
    if (!make_directory(directory)) return false;
    bool written = true;
    for (const Picture& picture : pictures) written = write_picture_preview(picture, directory) && written;
    written = write_icon_previews(icon, directory) && written;
    written = write_screen_sheet(pictures, directory) && written;
    if (!written) std::fprintf(stderr, "make_images: cannot write the previews in %s\n", directory.c_str());
    return written;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse_options(argc, argv, options)) {
        std::fprintf(stderr, "usage: make_images OUTDIR [--preview PREVIEWDIR]\n"
                             "       make_images --icon-png PNGDIR\n"
                             "       make_images --web-icons PNGDIR\n");
        return 2;
    }
    if (!options.icon_png_directory.empty()) {
        if (!make_directory(options.icon_png_directory)) return 1;
        return write_icon_sizes(draw_icon(), options.icon_png_sizes, options.icon_png_directory) ? 0 : 1;
    }
    if (!make_directory(options.output_directory)) return 1;

    std::vector<Picture> pictures = draw_all_pictures();
    std::vector<IconImage> icon = draw_icon();
    std::filesystem::path output(options.output_directory);
    bool written = true;
    for (const Picture& picture : pictures)
        written = write_bytes(output / (picture.name + ".bmp"), encode_bmp(picture)) && written;
    std::vector<IconImage> windows_icon = icon_at_sizes(icon, windows_icon_sizes());
    written = !windows_icon.empty() && write_bytes(output / "icon.ico", encode_ico(windows_icon)) && written;
    if (!options.preview_directory.empty())
        written = write_previews(pictures, icon, options.preview_directory) && written;
    return written ? 0 : 1;
}
