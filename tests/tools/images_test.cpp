// The intro's pictures and icon: the picture maker rebuilds them exactly as they
// stand in resources/, and they keep the sizes, colour tables and layouts that
// the drawing code relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<uint8_t>;

// The ordering lets a std::set hold colours, as the species test needs; the equality lets whole
// colour tables be compared in one expectation.
struct Rgb {
    int red;
    int green;
    int blue;
    bool operator==(const Rgb&) const = default;
    auto operator<=>(const Rgb&) const = default;
};

// googletest finds this by its name and argument type, and uses it to print colours in a failed
// expectation.
void PrintTo(const Rgb& c, std::ostream* out)
{
    *out << "(" << c.red << ", " << c.green << ", " << c.blue << ")";
}

// A decoded bitmap: pixel values as stored, top row first.
struct Image {
    int width = 0;
    int height = 0;
    int bits = 0;
    std::vector<Rgb> colours;
    std::vector<int> pixels;
};

// Rows lie top first without padding, so (x, y) is at y * width + x. Nothing checks the range: x
// and y must lie inside the picture.
int pixel(const Image& image, int x, int y)
{
    return image.pixels[static_cast<size_t>(y) * image.width + x];
}

Rgb colour(const Image& image, int x, int y)
{
    return image.colours[pixel(image, x, y)];
}

// The ground colour of the bubbles and fish, expected at index 0 of the bubbles' table and as the
// most common colour of each fish strip.
const Rgb scene_blue{15, 10, 100};
const Rgb black{0, 0, 0};
const Rgb white{255, 255, 255};

// The bitmaps only. The icon has another format and is added by name where it is needed.
const char* const image_names[] = {"CIRCLE", "BUBBLE8", "BUBBLE16", "BUBBLE32", "BUBBLE64",
                                   "LOGO",   "PFISH",   "YFISH",    "TFISH",    "PFISHL",
                                   "YFISHL", "TFISHL",  "FONT",     "SIGNET"};

// A file that cannot be opened gives an empty vector rather than an error, so callers have to
// check the size.
Bytes read_bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads count bytes, at most four, as a little-endian number by starting from the last: the bytes
// 28 00 00 00 (hex) give 40. Reading past the end throws, because at() checks the index.
uint32_t le(const Bytes& b, size_t at, int count)
{
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | b.at(at + i);
    return value;
}

// Reads the layout the intro expects and fails the test on anything else.
Image decode_bmp(const Bytes& file)
{
    Image image;
    EXPECT_GE(file.size(), 54u);
    // EXPECT_GE records a failure but goes on, and the ASSERT forms cannot be used in a function
    // that returns a value; hence the explicit return before the header is read.
    if (file.size() < 54) return image;
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(le(file, 2, 4), file.size());
    // The next three fields are the 40-byte info header, a single plane and no compression. The
    // unpacking below handles only uncompressed rows.
    EXPECT_EQ(le(file, 14, 4), 40u);
    EXPECT_EQ(le(file, 26, 2), 1u);
    EXPECT_EQ(le(file, 30, 4), 0u);
    image.width = static_cast<int>(le(file, 18, 4));
    image.height = static_cast<int>(le(file, 22, 4));
    image.bits = static_cast<int>(le(file, 28, 2));
    // The table is read from the count stored in the header, so a file has to state it even where
    // the bit depth would imply it.
    uint32_t colour_count = le(file, 46, 4);
    for (uint32_t i = 0; i < colour_count; ++i) {
        size_t at = 54 + 4 * i;
        // A table entry is stored as blue, green, red and an unused byte, so the three are read
        // backwards.
        image.colours.push_back({file.at(at + 2), file.at(at + 1), file.at(at)});
    }
    size_t data = le(file, 10, 4);
    EXPECT_EQ(data, 54 + 4 * colour_count);
    // Rows are padded to whole groups of four bytes. A fish strip of 126 pixels at 4 bits has 504
    // bits: (504 + 31) / 32 = 16 groups, or 64 bytes.
    size_t stride = (static_cast<size_t>(image.width) * image.bits + 31) / 32 * 4;
    EXPECT_EQ(file.size(), data + stride * image.height);
    // The loops below index the file without a check, so they may run only when its size is
    // exactly what the header promises. Otherwise the picture is returned without pixels.
    if (file.size() != data + stride * image.height) return image;
    // Eight, two or one pixels share a byte at 1, 4 or 8 bits.
    int per_byte = 8 / image.bits;
    for (int y = 0; y < image.height; ++y) {
        // The file stores the bottom row first; y = 0 is therefore taken from the last stored row.
        size_t row = data + stride * (image.height - 1 - y);
        for (int x = 0; x < image.width; ++x) {
            // The leftmost pixel sits in the highest bits. At 4 bits, x = 0 gives a shift of 4 and
            // x = 1 a shift of 0; at 1 bit, x = 0 gives 7.
            int shift = 8 - image.bits * (x % per_byte + 1);
            image.pixels.push_back((file[row + x / per_byte] >> shift) & ((1 << image.bits) - 1));
        }
    }
    return image;
}

// Runs the picture maker once for the whole suite, into a temporary folder. The tests then only
// read from that folder, decoding a picture anew each time they ask for it.
struct Pictures : ::testing::Test {
    static inline fs::path output;

    static void SetUpTestSuite()
    {
        std::string pattern = (fs::temp_directory_path() / "images_test_XXXXXX").string();
        // mkdtemp creates the folder and writes its real name over the six X characters, so it
        // needs a buffer it may change.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        output = pattern;
        // The quotes keep a path with spaces in one piece when the shell splits the command.
        std::string command = std::string("\"") + MAKE_IMAGES_PATH + "\" \"" + output.string() + "\"";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    static void TearDownTestSuite() { fs::remove_all(output); }

    static Image image(const std::string& name) { return decode_bmp(read_bytes(output / (name + ".bmp"))); }
};

TEST_F(Pictures, RebuildsEveryResourceByteForByte)
{
    std::vector<std::string> files;
    for (const char* name : image_names) files.push_back(std::string(name) + ".bmp");
    files.push_back("icon.ico");
    for (const std::string& file : files) {
        Bytes made = read_bytes(output / file);
        Bytes committed = read_bytes(fs::path(RESOURCES_DIR) / file);
        // Two unreadable files would both be empty and compare equal, so emptiness has to be ruled
        // out separately.
        EXPECT_FALSE(made.empty()) << file;
        // Compared inside EXPECT_TRUE, so that a mismatch does not print both files byte by byte.
        EXPECT_TRUE(made == committed) << file << " differs from the committed resource; run make_images";
    }
}

TEST_F(Pictures, SizesDepthsAndColourCounts)
{
    struct Expected {
        const char* name;
        int width;
        int height;
        int bits;
        size_t colours;
    };
    const Expected table[] = {
        {"CIRCLE", 640, 480, 1, 2}, {"BUBBLE8", 8, 8, 4, 4},     {"BUBBLE16", 16, 16, 4, 4},
        {"BUBBLE32", 32, 32, 4, 4}, {"BUBBLE64", 64, 64, 4, 4},  {"LOGO", 96, 472, 8, 202},
        {"PFISH", 126, 20, 4, 6},   {"YFISH", 126, 25, 4, 6},    {"TFISH", 126, 38, 4, 14},
        {"PFISHL", 126, 20, 4, 6},  {"YFISHL", 126, 25, 4, 6},   {"TFISHL", 126, 38, 4, 14},
        {"FONT", 420, 14, 1, 2},    {"SIGNET", 31, 14, 1, 2},
    };
    for (const Expected& expected : table) {
        Image picture = image(expected.name);
        EXPECT_EQ(picture.width, expected.width) << expected.name;
        EXPECT_EQ(picture.height, expected.height) << expected.name;
        EXPECT_EQ(picture.bits, expected.bits) << expected.name;
        EXPECT_EQ(picture.colours.size(), expected.colours) << expected.name;
    }
}

// A 4-bit pixel can hold 0 to 15 while the table of PFISH has only 6 entries, so a stray index
// would pass the decoder. It shows up here.
TEST_F(Pictures, EveryPixelIndexesItsColourTable)
{
    for (const char* name : image_names) {
        Image picture = image(name);
        int highest = *std::max_element(picture.pixels.begin(), picture.pixels.end());
        EXPECT_LT(highest, static_cast<int>(picture.colours.size())) << name;
    }
}

// The order decides what a bit means: 0 is white in CIRCLE but black in FONT and SIGNET.
TEST_F(Pictures, TwoColourTablesListTheirColoursInOrder)
{
    EXPECT_EQ(image("CIRCLE").colours, (std::vector<Rgb>{white, black}));
    EXPECT_EQ(image("FONT").colours, (std::vector<Rgb>{black, white}));
    EXPECT_EQ(image("SIGNET").colours, (std::vector<Rgb>{black, white}));
}

TEST_F(Pictures, BubblesHaveTheirFourColoursInOrderAndKeyedGround)
{
    const std::vector<Rgb> table{scene_blue, {140, 199, 234}, white, black};
    for (int size : {8, 16, 32, 64}) {
        Image bubble = image("BUBBLE" + std::to_string(size));
        EXPECT_EQ(bubble.colours, table) << size;
        // Corners and centre are the key; the rim touches all four edges in white.
        EXPECT_EQ(pixel(bubble, 0, 0), 0) << size;
        // Index 0 is the key, so the same three checks on pixel values hold for each of the four
        // sizes.
        EXPECT_EQ(pixel(bubble, size - 1, size - 1), 0) << size;
        EXPECT_EQ(pixel(bubble, size / 2, size / 2), 0) << size;
        EXPECT_EQ(colour(bubble, size / 2, 0), white) << size;
        EXPECT_EQ(colour(bubble, 0, size / 2), white) << size;
        EXPECT_EQ(colour(bubble, size / 2, size - 1), white) << size;
        EXPECT_EQ(colour(bubble, size - 1, size / 2), white) << size;
        // Index 3 is the table's black. It must be listed, as the comparison above demands, yet no
        // pixel may use it.
        EXPECT_EQ(std::count(bubble.pixels.begin(), bubble.pixels.end(), 3), 0) << "black is unused";
    }
}

Rgb most_common_colour(const Image& picture)
{
    // Counts by table index, so a colour listed twice would be split between two counts. A tie
    // goes to the lower index, because max_element returns the first maximum.
    std::vector<int> counts(picture.colours.size());
    for (int pixel : picture.pixels) ++counts[pixel];
    return picture.colours[std::max_element(counts.begin(), counts.end()) - counts.begin()];
}

// Compares the tables as sets, so the order of the colours is left free and may differ between a
// strip and its left-facing twin.
TEST_F(Pictures, FishTablesHoldTheirSpeciesColours)
{
    struct Species {
        const char* name;
        std::set<Rgb> colours;
    };
    const Species species[] = {
        {"PFISH", {scene_blue, {209, 61, 194}, {128, 0, 128}, {255, 128, 255}, black, white}},
        {"YFISH", {scene_blue, {125, 97, 0}, {254, 191, 1}, {186, 140, 1}, white, black}},
        {"TFISH",
         {scene_blue, {0, 101, 202}, {0, 87, 174}, {0, 63, 125}, {255, 255, 0}, {168, 168, 0}, {128, 128, 0},
          {117, 117, 0}, {255, 191, 0}, {255, 0, 0}, {166, 0, 0}, {113, 0, 0}, white, black}},
    };
    for (const Species& fish : species) {
        for (std::string name : {std::string(fish.name), std::string(fish.name) + "L"}) {
            Image strip = image(name);
            std::set<Rgb> table(strip.colours.begin(), strip.colours.end());
            EXPECT_EQ(table, fish.colours) << name;
            // A set merges duplicates, so a table with a repeated colour would still equal the
            // expected set. Comparing the lengths catches that.
            EXPECT_EQ(strip.colours.size(), fish.colours.size()) << name << " repeats a colour";
            EXPECT_EQ(most_common_colour(strip), scene_blue) << name << ": the ground is not the key colour";
        }
    }
}

// The mirroring covers the full 126 columns, so the frames change places too: frame 0 of the
// right-facing strip, columns 0 to 41, appears in the left-facing one at columns 125 down to 84.
TEST_F(Pictures, LeftFacingFishAreTheWholeStripMirrored)
{
    for (const char* name : {"PFISH", "YFISH", "TFISH"}) {
        Image right = image(name);
        Image left = image(std::string(name) + "L");
        // The heights and widths must agree before the loop, which uses the right-facing strip's
        // size to index both.
        ASSERT_EQ(left.height, right.height) << name;
        ASSERT_EQ(left.width, right.width) << name;
        // Colours are compared, not indices, since the two tables may be ordered differently.
        // Mismatches are summed, so a bad strip gives one message instead of thousands.
        int mismatches = 0;
        for (int y = 0; y < right.height; ++y)
            for (int x = 0; x < right.width; ++x)
                mismatches += colour(left, right.width - 1 - x, y) != colour(right, x, y);
        EXPECT_EQ(mismatches, 0) << name;
    }
}

// A strip is three frames of 42 columns side by side, 126 in all; frame 2 covers columns 84 to
// 125.
std::vector<int> frame_pixels(const Image& strip, int frame)
{
    std::vector<int> pixels;
    for (int y = 0; y < strip.height; ++y)
        for (int x = 42 * frame; x < 42 * frame + 42; ++x) pixels.push_back(pixel(strip, x, y));
    return pixels;
}

TEST_F(Pictures, FishFramesDifferFromEachOther)
{
    for (const char* name : {"PFISH", "YFISH", "TFISH"}) {
        Image strip = image(name);
        // All three pairs are needed: frames 0 and 2 could be equal although each differs from
        // frame 1.
        EXPECT_NE(frame_pixels(strip, 0), frame_pixels(strip, 1)) << name;
        EXPECT_NE(frame_pixels(strip, 1), frame_pixels(strip, 2)) << name;
        EXPECT_NE(frame_pixels(strip, 0), frame_pixels(strip, 2)) << name;
    }
}

TEST_F(Pictures, CrestedFishFlashesItsBurstInFrameZeroOnly)
{
    Image strip = image("TFISH");
    const Rgb yellow{255, 255, 0};
    // Looks only at rows 0 to 2, over the 42 columns of one frame. Yellow further down does not
    // count.
    auto yellow_in_top_rows = [&](int frame) {
        int count = 0;
        for (int y = 0; y < 3; ++y)
            for (int x = 42 * frame; x < 42 * frame + 42; ++x) count += colour(strip, x, y) == yellow;
        return count;
    };
    EXPECT_GT(yellow_in_top_rows(0), 0);
    EXPECT_EQ(yellow_in_top_rows(1), 0);
    EXPECT_EQ(yellow_in_top_rows(2), 0);
}

TEST_F(Pictures, LogoColourTableHasItsFixedEntries)
{
    Image logo = image("LOGO");
    // An ASSERT, because the fixed indices below reach up to 201 and are not checked by the
    // vector.
    ASSERT_EQ(logo.colours.size(), 202u);
    EXPECT_EQ(logo.colours[0], (Rgb{248, 247, 254}));
    EXPECT_EQ(logo.colours[1], (Rgb{4, 3, 24}));
    EXPECT_EQ(logo.colours[13], scene_blue);
    EXPECT_EQ(logo.colours[199], (Rgb{144, 139, 210}));
    EXPECT_EQ(logo.colours[200], (Rgb{0, 255, 0}));
    EXPECT_EQ(logo.colours[201], black);
    // The last two entries, green and black, are left out because neither has blue as its
    // strongest part.
    for (int i = 1; i <= 199; ++i) {
        const Rgb& c = logo.colours[i];
        EXPECT_TRUE(c.blue > c.red && c.blue > c.green) << "entry " << i << " is not a blue";
    }
}

TEST_F(Pictures, LogoLetteringFillsTheHeight)
{
    Image logo = image("LOGO");
    // The bounds start inside out, so the first lettering pixel sets both. Without any, top stays
    // 472 and bottom -1, and both expectations fail.
    int top = logo.height;
    int bottom = -1;
    for (int y = 0; y < logo.height; ++y)
        for (int x = 0; x < logo.width; ++x)
            if (pixel(logo, x, y) != 200) top = std::min(top, y), bottom = std::max(bottom, y);
    // Index 200, the green entry, counts as ground. At most 8 rows of it may stand above the
    // lettering and 8 below: the last row is 471, and bottom must reach 463.
    EXPECT_LE(top, 8);
    EXPECT_GE(bottom, logo.height - 9);
}

// Ring image: bit value 0 is white (the table lists white first).
std::vector<int> runs_from(const Image& rings, int x, int y, int dx, int dy)
{
    // Walks from (x, y) in steps of (dx, dy) and notes the length of each stretch of equal pixels.
    // The start should be the first pixel of a stretch in that direction, or the first length
    // comes out short.
    std::vector<int> runs;
    int value = pixel(rings, x, y);
    int length = 0;
    for (; x >= 0 && y >= 0 && x < rings.width && y < rings.height; x += dx, y += dy) {
        // Tested before the pixel is counted, so the pixel that differs becomes the first of the
        // new run.
        if (pixel(rings, x, y) != value) {
            runs.push_back(length);
            value = pixel(rings, x, y);
            length = 0;
        }
        ++length;
    }
    return runs; // the run cut by the picture's edge is left out
}

TEST_F(Pictures, RingCentrePixels)
{
    Image rings = image("CIRCLE");
    // The white centre is 9 pixels wide and 5 high around (320, 240). The four black pixels
    // checked below lie just outside it.
    for (int x = 316; x <= 324; ++x) EXPECT_EQ(colour(rings, x, 240), white) << x;
    for (int y = 238; y <= 242; ++y) EXPECT_EQ(colour(rings, 320, y), white) << y;
    EXPECT_EQ(colour(rings, 315, 240), black);
    EXPECT_EQ(colour(rings, 325, 240), black);
    EXPECT_EQ(colour(rings, 320, 237), black);
    EXPECT_EQ(colour(rings, 320, 243), black);
}

TEST_F(Pictures, RingRunsAlongTheHorizontalCentreLine)
{
    Image rings = image("CIRCLE");
    std::vector<int> expected{9, 7}; // the centre, then the narrow first gap
    // Each ring takes 9 white and 15 black pixels, so rings repeat every 24. Rightwards the first
    // starts at 316 + 9 + 7 = 332 and the thirteenth at 332 + 12 * 24 = 620, ending at 628.
    for (int ring = 1; ring <= 13; ++ring) expected.insert(expected.end(), {9, 15});
    expected.pop_back(); // beyond the last ring the black runs into the edge
    // Each walk starts at the far end of the centre, so that it crosses all 9 white pixels first.
    EXPECT_EQ(runs_from(rings, 316, 240, 1, 0), expected) << "rightwards";
    EXPECT_EQ(runs_from(rings, 324, 240, -1, 0), expected) << "leftwards";
}

TEST_F(Pictures, RingRunsAlongTheVerticalCentreLine)
{
    Image rings = image("CIRCLE");
    std::vector<int> expected{5, 3}; // the centre, then the narrow first gap
    // Here a ring repeats every 5 + 7 = 12 rows. The first is centred 8 rows from the middle, the
    // thirteenth 8 + 12 * 12 = 152.
    for (int ring = 1; ring <= 13; ++ring) expected.insert(expected.end(), {5, 7});
    expected.back() = 11; // from b = 152 on the rings come every 16
    // Five more rings, centred 168, 184, 200, 216 and 232 rows out. The last one covers rows 470
    // to 474 downwards, and the black after it is cut by the edge, so its length is dropped.
    for (int ring = 168; ring <= 232; ring += 16) expected.insert(expected.end(), {5, 11});
    expected.pop_back();
    EXPECT_EQ(runs_from(rings, 320, 238, 0, 1), expected) << "downwards";
    EXPECT_EQ(runs_from(rings, 320, 242, 0, -1), expected) << "upwards";
}

// Cells are 14 by 7 pixels, 30 to a row, starting with code 32. 'A' is 65, so cell 33: left = 14 *
// 3 = 42 and top = 7. A negative column means the whole cell.
bool cell_has_ink(const Image& font, int code, int column)
{
    int cell = code - 32;
    int left = 14 * (cell % 30);
    int top = 7 * (cell / 30);
    for (int y = top; y < top + 7; ++y)
        for (int x = left; x < left + 14; ++x)
            if ((column < 0 || x - left == column) && colour(font, x, y) == white) return true;
    return false;
}

TEST_F(Pictures, FontCellsOfSpaceAtSignAndBracketAreBlank)
{
    Image font = image("FONT");
    // Codes 32 to 91 are 60 cells, exactly the two rows of 30 that fit the 420 by 14 picture.
    for (int code = 32; code <= 91; ++code) {
        bool blank = code == ' ' || code == '@' || code == '[';
        EXPECT_EQ(cell_has_ink(font, code, -1), !blank) << "code " << code;
    }
}

TEST_F(Pictures, FontLettersAndDigitsUseTheFullCellWidth)
{
    Image font = image("FONT");
    std::string characters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (char c : characters) {
        // Ink is required in column 0 and in column 13, the outermost of the cell.
        EXPECT_TRUE(cell_has_ink(font, c, 0)) << c;
        EXPECT_TRUE(cell_has_ink(font, c, 13)) << c;
    }
}

TEST_F(Pictures, TagIsAChequeredBadge)
{
    Image tag = image("SIGNET");
    // Mostly white means a black-letters-on-white half.
    auto mostly_white = [&](int left, int right, int top) {
        int whites = 0;
        for (int y = top; y < top + 7; ++y)
            for (int x = left; x < right; ++x) whites += colour(tag, x, y) == white;
        // Doubling the count avoids a fraction. The left half has 15 * 7 = 105 pixels and needs 53
        // white ones; the right half, one column wider, has 112 and needs 57.
        return 2 * whites > (right - left) * 7;
    };
    bool top_left = mostly_white(0, 15, 0);
    // Neighbouring quarters must differ and diagonal ones agree; which diagonal is the white one
    // is left open.
    EXPECT_NE(top_left, mostly_white(15, 31, 0));
    EXPECT_NE(top_left, mostly_white(0, 15, 7));
    EXPECT_EQ(top_left, mostly_white(15, 31, 7));
}

// A pixel of a 32-bit icon image at file offset at (rows bottom up after the header),
// and its bit in the AND mask that follows them (1: transparent).
uint32_t icon_bgra(const Bytes& icon, size_t at, int size, int x, int y)
{
    // Skips the 40-byte header. Read as a little-endian number, the pixel has its alpha in the top
    // 8 bits and its blue in the lowest.
    return le(icon, at + 40 + 4 * (static_cast<size_t>(size - 1 - y) * size + x), 4);
}

bool icon_masked(const Bytes& icon, size_t at, int size, int x, int y)
{
    // Mask rows are one bit per pixel, padded to four bytes: 4 bytes for 16 or 32 pixels, 8 for
    // 48.
    size_t stride = (static_cast<size_t>(size) + 31) / 32 * 4;
    size_t mask = at + 40 + 4 * static_cast<size_t>(size) * size;
    // The highest bit is the leftmost pixel; x = 10 is bit 0x20 of the row's second byte.
    return icon.at(mask + (size - 1 - y) * stride + x / 8) & (0x80 >> (x % 8));
}

// Explorer's small, medium and large views: 16, 32 and 48 pixels as 32-bit DIBs, 256 as
// a PNG; the sizes not drawn are whole-factor blow-ups of a drawn one.
TEST_F(Pictures, IconHoldsTheFourSizesOfExplorerInThirtyTwoBits)
{
    Bytes icon = read_bytes(output / "icon.ico");
    // The 6-byte header and four directory entries of 16 bytes, 70 bytes in all, must be there
    // before they are read.
    ASSERT_GE(icon.size(), 6u + 4 * 16);
    EXPECT_EQ(le(icon, 0, 2), 0u);
    EXPECT_EQ(le(icon, 2, 2), 1u);
    ASSERT_EQ(le(icon, 4, 2), 4u);
    struct Case {
        int size;
        bool png;
    };
    const std::array<Case, 4> cases{{{16, false}, {32, false}, {48, false}, {256, true}}};
    std::array<size_t, 4> offsets{};
    // Where the first image has to start: right after the directory, at 70. Each pass moves it to
    // the end of the image just checked, so the images must follow one another without gaps.
    size_t next = 6 + 16 * cases.size();
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("image of " + std::to_string(cases[i].size) + " pixels");
        size_t entry = 6 + 16 * i;
        auto [size, png] = cases[i];
        // Width and height have one byte each in the directory, and 256 is written as 0.
        EXPECT_EQ(icon.at(entry), size % 256);
        EXPECT_EQ(icon.at(entry + 1), size % 256);
        EXPECT_EQ(icon.at(entry + 2), 0u);
        EXPECT_EQ(le(icon, entry + 4, 2), 1u);
        EXPECT_EQ(le(icon, entry + 6, 2), 32u);
        size_t bytes = le(icon, entry + 8, 4), at = le(icon, entry + 12, 4);
        EXPECT_EQ(at, next);
        // Stops the test before the unchecked reads of the PNG branch could run past the file.
        ASSERT_LE(at + bytes, icon.size());
        offsets[i] = at;
        next = at + bytes;
        if (png) {
            const Bytes signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
            EXPECT_TRUE(std::equal(signature.begin(), signature.end(), icon.begin() + at));
            auto be = [&](size_t from) {
                // PNG numbers are big-endian, unlike the rest of the icon. The width stands 16
                // bytes in: 8 of signature, 4 of chunk length, 4 of chunk type.
                return uint32_t(icon[from]) << 24 | icon[from + 1] << 16 | icon[from + 2] << 8 | icon[from + 3];
            };
            EXPECT_EQ(be(at + 16), static_cast<uint32_t>(size));
            EXPECT_EQ(be(at + 20), static_cast<uint32_t>(size));
            EXPECT_EQ(icon.at(at + 24), 8u); // bits per channel
            EXPECT_EQ(icon.at(at + 25), 6u); // RGBA
            // The remaining checks concern the DIB header, pixels and mask, which a PNG does not
            // have.
            continue;
        }
        size_t mask_bytes = (static_cast<size_t>(size) + 31) / 32 * 4 * size;
        // For 32 pixels this is 40 + 4096 + 128 = 4264 bytes.
        ASSERT_EQ(bytes, 40 + 4 * static_cast<size_t>(size) * size + mask_bytes);
        EXPECT_EQ(le(icon, at, 4), 40u);
        EXPECT_EQ(le(icon, at + 4, 4), static_cast<uint32_t>(size));
        // The header's height counts the colour rows and the mask rows together, hence twice the
        // size.
        EXPECT_EQ(le(icon, at + 8, 4), 2u * size);
        EXPECT_EQ(le(icon, at + 14, 2), 32u);
        // Fully opaque or fully clear (black), and the mask says the same.
        int opaque = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                uint32_t bgra = icon_bgra(icon, at, size, x, y);
                uint32_t alpha = bgra >> 24;
                // ASSERT stops at the first bad pixel instead of reporting thousands.
                ASSERT_TRUE(alpha == 255 || bgra == 0) << x << ", " << y;
                ASSERT_EQ(icon_masked(icon, at, size, x, y), alpha == 0) << x << ", " << y;
                opaque += alpha == 255;
            }
        }
        EXPECT_GT(opaque, size * size / 4);
    }
    // Nothing may follow the last image.
    EXPECT_EQ(next, icon.size());
    // The 48 is the 16 tripled, pixel for pixel.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            ASSERT_EQ(icon_bgra(icon, offsets[2], 48, x, y), icon_bgra(icon, offsets[0], 16, x / 3, y / 3))
                << x << ", " << y;
}

// Uses plain TEST, as it needs none of the pictures. The maker gets no argument and has to exit
// with a non-zero status; its error text is discarded.
TEST(PictureMaker, RefusesToRunWithoutAnOutputFolder)
{
    std::string command = std::string("\"") + MAKE_IMAGES_PATH + "\" 2>/dev/null";
    EXPECT_NE(std::system(command.c_str()), 0);
}

} // namespace
