// A stray bitmap file of an image's name in the working directory, read as a palette
// and loaded as a picture. Whatever it holds, the palette has its 256 entries with
// black and white reserved, and the picture is refused or made whole.
#include "display/display.h"
#include "display/images.h"
#include "display/palette.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// Not the name of any resource, so the loaders go to the file. The intro's names
// are relative to the working directory; a path in a folder of our own takes the
// same way and leaves the fuzzer's working directory (and its corpus paths) alone.
std::string stray_name;

[[noreturn]] void broken(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// The stray file's folder, and a display palette for the conversion of the
// picture's colours.
bool prepare()
{
    char folder[] = "/tmp/marivane-fuzz-image-XXXXXX";
    if (!mkdtemp(folder)) broken("no folder for the stray file");
    stray_name = std::string(folder) + "/STRAY";
    static std::string made = folder;
    std::atexit([] {
        std::remove(stray_name.c_str());
        rmdir(made.c_str());
    });
    PaletteEntry entries[256];
    default_palette(entries);
    i_create_palette(entries, true, &display.display_palette);
    return true;
}

void write_stray(const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen(stray_name.c_str(), "wb");
    if (!file) broken("cannot write the stray file");
    if (size) std::fwrite(data, 1, size, file);
    std::fclose(file);
}

void check_palette()
{
    Palette* palette = load_palette_from_image(stray_name.c_str());
    if (!palette) broken("no palette");
    const PaletteEntry& black = palette->entries[0];
    const PaletteEntry& white = palette->entries[255];
    if (black.red || black.green || black.blue || white.red != 255 || white.green != 255 || white.blue != 255)
        broken("black and white not reserved");
    i_release_palette(palette);
}

void check_picture()
{
    Surface* surface = load_image_surface(stray_name.c_str());
    if (!surface) return;
    if (surface->pixels.size() != static_cast<size_t>(surface->pitch) * static_cast<size_t>(surface->height))
        broken("picture of the wrong size");
    if (reload_image(surface, stray_name.c_str()) != 0) broken("a picture that loaded does not load again");
    i_release_surface(surface);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool prepared = prepare();
    (void)prepared;
    write_stray(data, size);
    check_palette();
    check_picture();
    return 0;
}
