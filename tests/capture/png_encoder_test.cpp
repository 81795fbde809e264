// The capture's PNG encoder over every frame of a whole run: each frame must decode
// (libpng, which checks every CRC and the zlib checksum) to the frame's indices and
// palette, at scale 1 and scaled; and ffmpeg's decoder must read the files to the
// colours libpng reads from them.
#include "capture/capture_frame.h"
#include "app/intro.h"
#include "capture/outputs/png_frames.h"
#include "platform/headless/headless.h"
#include "whole_run.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <png.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Holds either what libpng read from a file or what `expected` builds from the frame, so the two
// compare field by field. `ok` stays false until a decode has reached its end.
struct Decoded {
    bool ok = false;
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> indices;
    std::vector<uint8_t> palette; // red, green, blue per entry
};

// A read position in a byte vector that it only borrows; the vector must outlive the decode.
struct Reader {
    const std::vector<uint8_t>* bytes;
    size_t at;
};

// libpng calls this for each stretch of input. png_error does not return: it jumps back to the
// setjmp in `decode`, so the copy below never runs past the end of the bytes.
void read_bytes(png_structp png, png_bytep out, png_size_t length)
{
    auto* reader = static_cast<Reader*>(png_get_io_ptr(png));
    if (reader->at + length > reader->bytes->size()) png_error(png, "truncated");
    std::memcpy(out, reader->bytes->data() + reader->at, length);
    reader->at += length;
}

void silent_warning(png_structp, png_const_charp) {}

Decoded decode(const std::vector<uint8_t>& bytes)
{
    Decoded image;
    Reader reader{&bytes, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, silent_warning);
    png_infop info = png_create_info_struct(png);
    // setjmp gives 0 on the first pass. An error inside libpng comes back here with another value,
    // skips the block and leaves `ok` false, and the structs are still freed below.
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_read_fn(png, &reader, read_bytes);
        png_read_info(png, info);
        image.width = png_get_image_width(png, info);
        image.height = png_get_image_height(png, info);
        png_colorp colours = nullptr;
        int count = 0;
        png_get_PLTE(png, info, &colours, &count);
        for (int i = 0; i < count; ++i) image.palette.insert(image.palette.end(), {colours[i].red, colours[i].green, colours[i].blue});
        image.indices.resize(size_t{image.width} * image.height);
        std::vector<png_bytep> rows(image.height);
        // Each row pointer leads into the one index buffer, so png_read_image fills it without
        // gaps, row after row.
        for (uint32_t y = 0; y < image.height; ++y) rows[y] = &image.indices[size_t{y} * image.width];
        png_read_image(png, rows.data());
        // Reads on to the end chunk, so damage after the pixel data fails the decode too.
        png_read_end(png, nullptr);
        image.ok = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE && png_get_bit_depth(png, info) == 8;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return image;
}

constexpr uint32_t press_frame = 300; // the farewell starts here; the run ends with the fade
// Remainder tests in `check_frame` use these: frames 1, 41, 81 are also compared at scale 3, and
// frames 10, 20, 30 are kept as files for ffmpeg.
constexpr uint32_t scaled_every = 40, ffmpeg_every = 10;

// What the present hook gathers over the run. `fast` holds the latest encoding, whatever its
// scale, and each `compare` replaces it.
struct RunCheck {
    fs::path dir;
    CapturedFrame frame;
    std::vector<uint8_t> fast;
    uint32_t frames = 0, differing = 0, failed = 0, written = 0;
};

RunCheck check;

// The frame's indices with each pixel as a `scale` x `scale` block, and its palette.
Decoded expected(const CapturedFrame& frame, int32_t scale)
{
    Decoded image;
    image.ok = true;
    image.width = static_cast<uint32_t>(frame.width * scale), image.height = static_cast<uint32_t>(frame.height * scale);
    for (uint32_t y = 0; y < image.height; ++y)
        for (uint32_t x = 0; x < image.width; ++x)
            image.indices.push_back(frame.pixels[(y / static_cast<uint32_t>(scale)) * static_cast<uint32_t>(frame.width) +
                                                 x / static_cast<uint32_t>(scale)]);
    for (const PaletteEntry& colour : frame.colours) image.palette.insert(image.palette.end(), {colour.red, colour.green, colour.blue});
    return image;
}

void compare(int32_t scale)
{
    // A refused encode is counted apart from a wrong one, and returns before stale bytes could be
    // decoded.
    if (!encode_indexed_png(check.frame, scale, check.fast)) {
        ++check.failed;
        return;
    }
    const Decoded fast = decode(check.fast), reference = expected(check.frame, scale);
    if (!fast.ok || fast.width != reference.width || fast.height != reference.height ||
        fast.indices != reference.indices || fast.palette != reference.palette)
        ++check.differing;
}

void check_frame(uint32_t index, const Surface& shown, const Palette& palette, void*)
{
    copy_frame(index, shown, palette, check.frame);
    ++check.frames;
    // Scale 1 comes first because the file written below takes its bytes from `check.fast`; the
    // scale 3 comparison overwrites them.
    compare(1);
    if (index % ffmpeg_every == 0) {
        char name[32];
        // Files are numbered by their own count, not by frame: frame 10 becomes f_0001.png and
        // frame 20 f_0002.png. ffmpeg's numbered input needs a run without gaps.
        std::snprintf(name, sizeof name, "f_%04u.png", ++check.written);
        std::ofstream(check.dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(check.fast.data()), static_cast<std::streamsize>(check.fast.size()));
    }
    if (index % scaled_every == 1) compare(3);
}

std::vector<uint8_t> file_bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(PngEncoder, AWholeRunDecodesToItsFrames)
{
    check.dir = fs::temp_directory_path() / ("marivane-png-encoder-" + std::to_string(getpid()));
    fs::remove_all(check.dir);
    fs::create_directories(check.dir);
    run_whole_intro(1000000000, press_frame, check_frame);
    EXPECT_GT(check.frames, press_frame); // the farewell's frames too
    EXPECT_EQ(check.failed, 0u);
    EXPECT_EQ(check.differing, 0u) << "of " << check.frames << " frames";

    // libpng's checks are done by now, so a machine without ffmpeg skips just the second decoder.
    if (std::system("ffmpeg -version > /dev/null 2>&1") != 0) {
        fs::remove_all(check.dir);
        GTEST_SKIP() << "no ffmpeg to read the frames with";
    }
    const fs::path raw = check.dir / "frames.rgb";
    const std::string command = "ffmpeg -v error -i '" + (check.dir / "f_%04d.png").string() +
                                "' -f rawvideo -pix_fmt rgb24 -y '" + raw.string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    const std::vector<uint8_t> colours = file_bytes(raw);
    const size_t frame_bytes = size_t{640} * 480 * 3;
    // Must stop the test on a mismatch, since the loop below indexes into `colours` by frame. One
    // frame is 640 * 480 * 3 = 921600 bytes.
    ASSERT_EQ(colours.size(), check.written * frame_bytes);
    for (uint32_t k = 1; k <= check.written; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "f_%04u.png", k);
        const Decoded image = decode(file_bytes(check.dir / name));
        ASSERT_TRUE(image.ok) << name;
        // Files count from 1 and the raw stream from 0, so file 2 starts at byte 921600.
        const uint8_t* frame = &colours[(k - 1) * frame_bytes];
        for (size_t i = 0; i < image.indices.size(); ++i)
            ASSERT_EQ(std::memcmp(frame + 3 * i, &image.palette[3 * size_t{image.indices[i]}], 3), 0)
                << name << " at pixel " << i;
    }
    fs::remove_all(check.dir);
}

