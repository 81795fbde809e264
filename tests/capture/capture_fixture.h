// What the capture tool's tests share: the parser called like main calls it, real
// readers for the PNG and WAV files it writes, and a folder of its own per test in
// which the tool runs as its own process.
#pragma once
#include "capture/capture.h"
#include "capture/arguments/capture_args.h"
#include "capture/capture_command.h"
#include "capture/outputs/capture_output.h"
#include "platform/i_command_line.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <png.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace capture_test {

namespace fs = std::filesystem;

// The tests' commands run through sh, whose quoting is this system's.
inline std::string shell_quoted(const std::string& word) { return i_command_word(word); }

inline const char* const fixed_start = " --start-time 1000000000";

inline std::string parse(std::vector<const char*> words, CaptureOptions& options)
{
    words.insert(words.begin(), "marivane-capture");
    return parse_capture_arguments(static_cast<int>(words.size()), words.data(), options);
}

struct PngImage {
    bool ok = false;
    uint32_t width = 0, height = 0;
    int colour_type = -1, bit_depth = 0, palette_size = 0;
    std::vector<png_color> palette;
    std::vector<uint8_t> pixels; // rows packed: indices, or red, green and blue
};

// libpng decodes the whole file, or `ok` stays false.
inline PngImage read_png(const std::string& path)
{
    PngImage image;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return image;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_read_info(png, info);
        image.width = png_get_image_width(png, info);
        image.height = png_get_image_height(png, info);
        image.colour_type = png_get_color_type(png, info);
        image.bit_depth = png_get_bit_depth(png, info);
        png_colorp colours = nullptr;
        png_get_PLTE(png, info, &colours, &image.palette_size);
        image.palette.assign(colours, colours + image.palette_size);
        const size_t row_bytes = png_get_rowbytes(png, info); // 3 a pixel in an RGB one
        image.pixels.resize(row_bytes * image.height);
        std::vector<png_bytep> rows(image.height);
        for (uint32_t y = 0; y < image.height; ++y) rows[y] = &image.pixels[static_cast<size_t>(y) * row_bytes];
        png_read_image(png, rows.data());
        png_read_end(png, nullptr);
        image.ok = true;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return image;
}

inline std::vector<uint8_t> read_bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string read_text(const fs::path& path)
{
    std::vector<uint8_t> bytes = read_bytes(path);
    return {bytes.begin(), bytes.end()};
}

inline uint32_t little_u32(const std::vector<uint8_t>& bytes, size_t at)
{
    return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
           uint32_t{bytes[at + 3]} << 24;
}

// A 16-bit stereo PCM WAV as the capture writes it, its header read field by field.
struct WavFile {
    bool valid = false;     // RIFF/WAVE, PCM 44100 Hz stereo 16-bit, sizes that agree with the file
    uint32_t data_bytes = 0; // as the header states them
    std::vector<int16_t> samples;
};

inline WavFile read_wav(const fs::path& path)
{
    WavFile wav;
    std::vector<uint8_t> bytes = read_bytes(path);
    if (bytes.size() < 44) return wav;
    wav.data_bytes = little_u32(bytes, 40);
    wav.valid = std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(&bytes[8], "WAVEfmt ", 8) == 0 &&
                std::memcmp(&bytes[36], "data", 4) == 0 && little_u32(bytes, 4) == bytes.size() - 8 &&
                wav.data_bytes == bytes.size() - 44 && little_u32(bytes, 24) == 44100 && bytes[22] == 2 &&
                bytes[34] == 16;
    wav.samples.resize((bytes.size() - 44) / 2);
    // A run cut before its first frame leaves no samples, and no buffer to copy into.
    if (!wav.samples.empty()) std::memcpy(wav.samples.data(), bytes.data() + 44, wav.samples.size() * 2);
    return wav;
}

// Where a run writes `name` in `dir` until it is whole (".NAME.XXXXXX" beside it), or
// the name itself when no such file is there.
inline fs::path being_written(const fs::path& dir, const std::string& name)
{
    std::error_code error;
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        std::string entry = it->path().filename().string();
        if (entry.size() == name.size() + 8 && entry.compare(0, name.size() + 2, "." + name + ".") == 0)
            return it->path();
    }
    return dir / name;
}

// A folder of its own for each test, gone afterwards.
class CaptureRunTest : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("marivane-capture-" + std::string(test->name()) + "-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    struct ToolRun {
        int status = -1;
        std::string out, err;
    };
    // The tool as its own process (the intro's state starts fresh once per process).
    // `shell_tail` follows the command, for redirections.
    ToolRun run_tool(const std::string& arguments, const std::string& shell_tail = "")
    {
        std::string command = "cd " + shell_quoted(dir.string()) + " && " + CAPTURE_TOOL + " " + arguments;
        command += shell_tail.empty() ? " > tool.out" : " " + shell_tail;
        command += " 2> tool.err";
        int raw = std::system(command.c_str());
        ToolRun run;
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = read_text(dir / "tool.out");
        run.err = read_text(dir / "tool.err");
        return run;
    }

    // The last line the tool printed: the ffmpeg command that joins its output.
    static std::string printed_command(const std::string& out)
    {
        return out.substr(out.rfind('\n', out.size() - 2) + 1);
    }
    // That command run by ffmpeg in the run's folder, quietly; its exit status.
    int run_printed_command(const std::string& last) const
    {
        std::string encode = "cd " + shell_quoted(dir.string()) + " && ffmpeg -loglevel error -y " +
                             last.substr(7, last.size() - 8) + " < /dev/null";
        return std::system(encode.c_str());
    }
};

} // namespace capture_test
