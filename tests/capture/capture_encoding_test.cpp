// The capture's encodings of one frame: the indexed PNG, scaled by blocks, and the
// y4m stream's BT.709 limited-range colours, header, frame layout and the margins of
// a frame of a given size; its row converters all give the same bytes.
#include "capture/outputs/png_frames.h"
#include "capture/outputs/y4m_frames.h"
#include "capture/encoders/yuv_rows.h"
#include "capture_fixture.h"

#include <random>

using namespace capture_test;

namespace {

// Six pixels, row by row, with the lowest and the highest palette index among them. Each index has
// its own red value, so a pixel looked up under a wrong index gives a wrong colour: index 200 is
// (200, 55, 100).
CapturedFrame small_frame()
{
    CapturedFrame frame;
    frame.index = 1;
    frame.width = 3;
    frame.height = 2;
    frame.pixels = {0, 1, 2, 3, 4, 255};
    for (int i = 0; i < 256; ++i)
        frame.colours[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 2), 0};
    return frame;
}

} // namespace

// Goes through a file and back, so what is compared is what a PNG reader sees. The pixels compared
// are palette indices, not colours; one palette entry is checked apart from them.
TEST_F(CaptureRunTest, PngFramesAreIndexedBlocksOfThePixels)
{
    CapturedFrame frame = small_frame();
    for (int32_t scale : {1, 3}) {
        std::vector<uint8_t> png;
        ASSERT_TRUE(encode_indexed_png(frame, scale, png));
        std::string name = (dir / "f").string() + std::to_string(scale) + ".png";
        ASSERT_TRUE(write_whole_file(name, png));
        PngImage image = read_png(name);
        ASSERT_TRUE(image.ok);
        EXPECT_EQ(image.colour_type, PNG_COLOR_TYPE_PALETTE);
        EXPECT_EQ(image.bit_depth, 8);
        // The palette is written whole, although the frame uses only six of its entries.
        ASSERT_EQ(image.palette_size, 256);
        EXPECT_EQ(image.palette[200].red, 200);
        EXPECT_EQ(image.palette[200].green, 55);
        EXPECT_EQ(image.palette[200].blue, 100);
        ASSERT_EQ(image.width, 3u * scale);
        ASSERT_EQ(image.height, 2u * scale);
        // Integer division takes each output pixel back to its source: at scale 3, (7, 4) is
        // column 2 of row 1, pixel 5, index 255.
        for (uint32_t y = 0; y < image.height; ++y)
            for (uint32_t x = 0; x < image.width; ++x)
                ASSERT_EQ(image.pixels[y * image.width + x], frame.pixels[(y / scale) * 3 + x / scale])
                    << "scale " << scale << " at " << x << "," << y;
    }
}

// The sized frame as RGB, each pixel a block, black around it.
TEST_F(CaptureRunTest, SizedPngFramesAreRgbBlocksOnBlack)
{
    CapturedFrame frame = small_frame();
    // 16 / 3 allows a scale of 5 but 7 / 2 only 3, and the smaller one fits both ways. The picture
    // is then 9x6, with a left margin of 7 / 2 = 3 rounded down to 2.
    const FrameLayout layout = frame_layout(3, 2, 1, 16, 7); // scale 3 at (2, 0)
    {
        const auto encode = encode_sized_png;
        std::vector<uint8_t> png;
        ASSERT_TRUE(encode(frame, layout, png));
        const std::string name = (dir / "sized.png").string();
        fs::remove(name);
        ASSERT_TRUE(write_whole_file(name, png));
        PngImage image = read_png(name);
        ASSERT_TRUE(image.ok);
        EXPECT_EQ(image.colour_type, PNG_COLOR_TYPE_RGB);
        ASSERT_EQ(image.width, 16u);
        ASSERT_EQ(image.height, 7u);
        for (uint32_t y = 0; y < 7; ++y)
            for (uint32_t x = 0; x < 16; ++x) {
                // The picture ends before column 11 and row 6, which leaves two black columns on
                // the left, five on the right and one black row below.
                bool inside = x >= 2 && x < 11 && y < 6;
                PaletteEntry want = inside ? frame.colours[frame.pixels[(y / 3) * 3 + (x - 2) / 3]] : PaletteEntry{0, 0, 0, 0};
                const uint8_t* got = &image.pixels[(y * 16 + x) * 3];
                ASSERT_TRUE(got[0] == want.red && got[1] == want.green && got[2] == want.blue) << x << "," << y;
            }
    }
}

TEST(CaptureY4m, Bt709LimitedRange)
{
    struct Case {
        uint8_t r, g, b;
        YuvColour yuv;
    };
    // Luma runs from 16 to 235 and chroma from 16 to 240 around 128, so greys have both chroma
    // values at 128. Red, for one: Y = 16 + 219 x 0.2126 = 62.6, rounded to 63.
    const Case cases[] = {
        {0, 0, 0, {16, 128, 128}},      {255, 255, 255, {235, 128, 128}}, {255, 0, 0, {63, 102, 240}},
        {0, 255, 0, {173, 42, 26}},     {0, 0, 255, {32, 240, 118}},      {128, 128, 128, {126, 128, 128}},
    };
    for (const Case& c : cases) {
        YuvColour yuv = bt709_limited(c.r, c.g, c.b);
        // The casts make a failure print numbers; a uint8_t would be streamed as a character.
        EXPECT_EQ(yuv.y, c.yuv.y) << int(c.r) << "," << int(c.g) << "," << int(c.b);
        EXPECT_EQ(yuv.u, c.yuv.u) << int(c.r) << "," << int(c.g) << "," << int(c.b);
        EXPECT_EQ(yuv.v, c.yuv.v) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    }
}

TEST(CaptureY4m, HeaderAndFrameLayout)
{
    // The rate stays a fraction, so 60000:1001 is exact where a decimal would be rounded.
    EXPECT_EQ(y4m_header(1920, 1440, {50, 1}), "YUV4MPEG2 W1920 H1440 F50:1 Ip A1:1 C444 XCOLORRANGE=LIMITED\n");
    EXPECT_EQ(y4m_header(640, 480, {60000, 1001}), "YUV4MPEG2 W640 H480 F60000:1001 Ip A1:1 C444 XCOLORRANGE=LIMITED\n");
    CapturedFrame frame = small_frame();
    std::vector<uint8_t> bytes;
    encode_y4m_frame(frame, frame_layout(3, 2, 2), bytes);
    // 3x2 at scale 2 is 6x4, 24 bytes a plane; with the six bytes of "FRAME\n" the record is 78
    // bytes.
    const size_t plane = 6 * 4;
    ASSERT_EQ(bytes.size(), 6 + 3 * plane);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "FRAME\n");
    for (size_t y = 0; y < 4; ++y) {
        for (size_t x = 0; x < 6; ++x) {
            const PaletteEntry& colour = frame.colours[frame.pixels[(y / 2) * 3 + x / 2]];
            YuvColour yuv = bt709_limited(colour.red, colour.green, colour.blue);
            // With C444 all three planes have the frame's full size, so one offset serves them
            // all. The last pixel, (5, 3), has Y at 29, U at 53 and V at 77, the record's last
            // byte.
            size_t at = 6 + y * 6 + x;
            ASSERT_EQ(bytes[at], yuv.y) << x << "," << y;
            ASSERT_EQ(bytes[at + plane], yuv.u) << x << "," << y;
            ASSERT_EQ(bytes[at + 2 * plane], yuv.v) << x << "," << y;
        }
    }
}

// Centred in a frame of a given size: each pixel a block, black all round it.
TEST(CaptureY4m, TheMarginsOfASizedFrameAreBlack)
{
    CapturedFrame frame = small_frame();
    const FrameLayout layout = frame_layout(3, 2, 1, 11, 9); // scale 3: 9x6 at (0, 0), margins rounded to even
    ASSERT_EQ(layout.scale, 3);
    ASSERT_EQ(layout.left, 0);
    ASSERT_EQ(layout.top, 0);
    const FrameLayout wide = frame_layout(3, 2, 1, 16, 7); // scale 3 again, now at (3 & ~1 = 2, 0)
    ASSERT_EQ(wide.left, 2);
    // The first layout has margins only on the right and below, the second on the left too.
    for (const FrameLayout& l : {layout, wide}) {
        std::vector<uint8_t> bytes;
        encode_y4m_frame(frame, l, bytes);
        const size_t width = static_cast<size_t>(l.width), plane = width * static_cast<size_t>(l.height);
        ASSERT_EQ(bytes.size(), 6 + 3 * plane);
        for (int32_t y = 0; y < l.height; ++y)
            for (int32_t x = 0; x < l.width; ++x) {
                // Division rounds towards zero, so a pixel just left of the picture also gives
                // column 0: (1 - 2) / 3 is 0. The test below therefore compares x and y with the
                // margins themselves, not px and py with zero.
                int32_t px = (x - l.left) / l.scale, py = (y - l.top) / l.scale;
                bool inside = x >= l.left && y >= l.top && px < frame.width && py < frame.height;
                const PaletteEntry black = {0, 0, 0, 0};
                // The frame is indexed only when inside, as px and py can lie beyond its pixels in
                // the margins.
                const PaletteEntry& colour = inside ? frame.colours[frame.pixels[static_cast<size_t>(py * 3 + px)]] : black;
                // The margins go through the conversion too: black is 16, 128, 128 in the stream,
                // and zero bytes there would be a fault.
                YuvColour yuv = bt709_limited(colour.red, colour.green, colour.blue);
                size_t at = 6 + static_cast<size_t>(y) * width + static_cast<size_t>(x);
                ASSERT_EQ(bytes[at], yuv.y) << x << "," << y;
                ASSERT_EQ(bytes[at + plane], yuv.u) << x << "," << y;
                ASSERT_EQ(bytes[at + 2 * plane], yuv.v) << x << "," << y;
            }
    }
}

// Every converter against a plain lookup, on random colours and on rows of random
// runs (alike pieces take a shortcut), at every length up to a few vectors (their
// tails included) and on a whole row.
TEST(CaptureY4m, EveryRowConverterGivesTheTablesBytes)
{
    // A fixed seed gives the same tables and rows on every run, so a failure can be repeated.
    std::mt19937 random(27);
    YuvTable table;
    for (int i = 0; i < 256; ++i) {
        // The table holds each colour twice, packed and by plane, and the two must agree whichever
        // a converter reads. Plane 0 is the low byte: 0x123456 gives 0x56, 0x34 and 0x12.
        table.packed[i] = random() & 0xFFFFFF;
        for (int plane = 0; plane < 3; ++plane) table.plane[plane][i] = static_cast<uint8_t>(table.packed[i] >> 8 * plane);
    }
    std::vector<uint8_t> indices(640), want(3 * 640), got(3 * 640);
    int compared = 0;
    for (YuvPath path : {YuvPath::portable, YuvPath::avx2, YuvPath::avx512_vbmi}) {
        const YuvRow row = yuv_row_for(path);
        if (!row) continue; // not on this processor
        ++compared;
        // Every length from 0 to 200, then 200 + 440 = 640, the whole row.
        for (size_t count = 0; count <= 640; count += count < 200 ? 1 : 440) {
            for (size_t x = 0; x < indices.size();) {
                // Odd lengths get a fresh random index for each pixel, even ones runs of 1 to 70
                // pixels, so both mixed and alike pieces occur. The inner loop moves x on and
                // stops at the row's end.
                const size_t length = count % 2 ? 1 : 1 + random() % 70;
                const uint8_t index = static_cast<uint8_t>(random());
                for (size_t end = std::min(indices.size(), x + length); x < end; ++x) indices[x] = index;
            }
            // Both buffers start with the same filler, and the whole of them is compared: a
            // converter that writes past `count` in any plane fails, and at a count of 0 it must
            // write nothing.
            std::fill(want.begin(), want.end(), 0xA5);
            got = want;
            for (size_t x = 0; x < count; ++x)
                for (size_t plane = 0; plane < 3; ++plane)
                    want[plane * 640 + x] = static_cast<uint8_t>(table.packed[indices[x]] >> 8 * plane);
            row(indices.data(), count, table, &got[0], &got[640], &got[1280]);
            ASSERT_EQ(got, want) << "path " << static_cast<int>(path) << ", " << count << " pixels";
        }
    }
    // Without this the test would pass with nothing compared if no path had a converter.
    EXPECT_GE(compared, 1);
}
