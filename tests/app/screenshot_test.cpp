// F12 on the headless backend: the frame on screen, its number in the name, never
// over another file.
#include "display/png/indexed_png.h"
#include "intro_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> file_bytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> png_of(const PresentRecord& present)
{
    const IndexedPicture picture{present.pixels.data(), 640, 480, 640, present.palette};
    std::vector<uint8_t> png;
    EXPECT_TRUE(encode_indexed_png(picture, 1, png));
    return png;
}

struct PicturesFolder {
    fs::path path = fs::temp_directory_path() / ("marivane-shots-" + std::to_string(::getpid()));
    PicturesFolder()
    {
        fs::remove_all(path);
        fs::create_directories(path);
        ::setenv("XDG_PICTURES_DIR", path.c_str(), 1);
    }
    ~PicturesFolder()
    {
        ::unsetenv("XDG_PICTURES_DIR");
        fs::remove_all(path);
    }
};

} // namespace

// Two presses in one frame: two files of that frame, the second under another name.
TEST(Screenshot, EachPressWritesTheFrameOnScreenToANewFile)
{
    PicturesFolder folder;
    IntroRun run;
    run.keep_pixels = true;
    start_headless(run);
    headless_post_after(100, {msg_key_down, key_screenshot});
    headless_post_after(100, {msg_key_down, key_screenshot});
    headless_post_after(120, {msg_end_request, 1});
    ASSERT_EQ(run_intro(), 0);
    ASSERT_GE(run.presents.size(), 100u);

    std::vector<fs::path> shots;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path)) shots.push_back(entry.path());
    std::sort(shots.begin(), shots.end());
    ASSERT_EQ(shots.size(), 2u);
    const std::vector<uint8_t> expected = png_of(run.presents[99]);
    for (const fs::path& shot : shots) {
        const std::string name = shot.filename().string();
        SCOPED_TRACE(name);
        // marivane-YYYYMMDD-HHMMSS-000100.png, the second press's with -2 where the second is the same
        EXPECT_EQ(name.substr(0, 9), "marivane-");
        EXPECT_EQ(name.substr(25, 6), "000100");
        EXPECT_EQ(file_bytes(shot), expected);
    }
    // Sorted, "-000100-2.png" comes before "-000100.png".
    const std::string second = shots[0].filename().string(), first = shots[1].filename().string();
    if (first.substr(0, 24) == second.substr(0, 24)) {
        EXPECT_EQ(first.substr(24), "-000100.png");
        EXPECT_EQ(second.substr(24), "-000100-2.png");
    }
}
