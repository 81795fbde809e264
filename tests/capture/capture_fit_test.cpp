// --fit sharp: the sizes and scales it picks, and real frames through every output
// against a plain model of the scaling: each pixel blown up k times, the areas of
// the blown-up pixels averaged down to the shown size with weights in 256ths, the
// colours mixed in the output's own channels (RGB, or BT.709 Y, U and V).
#include "capture/arguments/capture_args.h"
#include "capture/arguments/capture_size.h"
#include "capture/capture_frame.h"
#include "capture/encoders/video_pictures.h"
#include "capture/encoders/yuv_rows.h"
#include "capture/outputs/png_frames.h"
#include "capture/outputs/y4m_frames.h"
#include "capture_fixture.h"
#include "whole_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>

using namespace capture_test;

namespace {

struct Share {
    int32_t pixel, weight; // a source pixel and its 256ths
};

// The source pixels output pixel `x` of `shown` covers along one axis: the blown-up
// copies (k of each source pixel, each `shown` long against an output pixel's
// `source` x k) that overlap it, summed per source pixel; the first share rounded
// to 256ths, the second the rest.
std::vector<Share> model_shares(int32_t source, int32_t shown, int32_t k, int32_t x)
{
    std::map<int32_t, int64_t> covered;
    const int64_t from = int64_t{x} * source * k, to = from + int64_t{source} * k;
    for (int64_t i = from / shown; i * shown < to; ++i) {
        const int64_t overlap = std::min((i + 1) * shown, to) - std::max(i * shown, from);
        if (overlap > 0) covered[static_cast<int32_t>(i / k)] += overlap;
    }
    EXPECT_LE(covered.size(), 2u) << "output pixel " << x;
    auto first = covered.begin();
    const int32_t weight = static_cast<int32_t>((256 * first->second + int64_t{source} * k / 2) / (int64_t{source} * k));
    std::vector<Share> shares = {{first->first, weight}};
    shares.push_back({covered.size() > 1 ? std::next(first)->first : first->first, 256 - weight});
    return shares;
}

using Pixel = std::array<uint8_t, 3>;

// The whole output frame, pixel by pixel, from `colours` per palette index.
std::vector<Pixel> model_frame(const CapturedFrame& frame, const FrameLayout& layout,
                               const std::array<Pixel, 256>& colours, Pixel black)
{
    std::vector<Pixel> out(static_cast<size_t>(layout.width) * layout.height, black);
    std::vector<std::vector<Share>> all_columns;
    for (int32_t x = 0; x < layout.shown_width; ++x)
        all_columns.push_back(model_shares(frame.width, layout.shown_width, layout.scale, x));
    for (int32_t y = 0; y < layout.shown_height; ++y) {
        const std::vector<Share> rows = model_shares(frame.height, layout.shown_height, layout.scale, y);
        for (int32_t x = 0; x < layout.shown_width; ++x) {
            const std::vector<Share>& columns = all_columns[x];
            Pixel& pixel = out[static_cast<size_t>(layout.top + y) * layout.width + layout.left + x];
            for (int c = 0; c < 3; ++c) {
                uint32_t sum = 0;
                for (const Share& row : rows) {
                    uint32_t across = 0;
                    for (const Share& column : columns)
                        across += column.weight * colours[frame.pixels[row.pixel * frame.width + column.pixel]][c];
                    sum += row.weight * across;
                }
                pixel[c] = static_cast<uint8_t>((sum + 32768) >> 16);
            }
        }
    }
    return out;
}

std::array<Pixel, 256> rgb_colours(const CapturedFrame& frame)
{
    std::array<Pixel, 256> colours;
    for (int i = 0; i < 256; ++i) colours[i] = {frame.colours[i].red, frame.colours[i].green, frame.colours[i].blue};
    return colours;
}

std::array<Pixel, 256> yuv_colours(const CapturedFrame& frame)
{
    std::array<Pixel, 256> colours;
    for (int i = 0; i < 256; ++i) {
        YuvColour yuv = bt709_limited(frame.colours[i].red, frame.colours[i].green, frame.colours[i].blue);
        colours[i] = {yuv.y, yuv.u, yuv.v};
    }
    return colours;
}

std::vector<uint8_t> rgb_bytes(const std::vector<Pixel>& pixels)
{
    std::vector<uint8_t> bytes;
    for (const Pixel& p : pixels) bytes.insert(bytes.end(), p.begin(), p.end());
    return bytes;
}

// The y4m stream's record: 4:4:4 planes.
std::vector<uint8_t> y4m_model(const std::vector<Pixel>& yuv)
{
    std::vector<uint8_t> bytes = {'F', 'R', 'A', 'M', 'E', '\n'};
    for (int plane = 0; plane < 3; ++plane)
        for (const Pixel& p : yuv) bytes.push_back(p[plane]);
    return bytes;
}

// The 4:2:0 picture: full Y, each chroma sample the rounded mean of its 2 x 2.
std::vector<uint8_t> yuv420_model(const std::vector<Pixel>& yuv, int32_t width, int32_t height)
{
    std::vector<uint8_t> bytes;
    for (const Pixel& p : yuv) bytes.push_back(p[0]);
    for (int plane = 1; plane < 3; ++plane)
        for (int32_t y = 0; y < height; y += 2)
            for (int32_t x = 0; x < width; x += 2) {
                auto at = [&](int32_t dx, int32_t dy) { return yuv[static_cast<size_t>(y + dy) * width + x + dx][plane]; };
                bytes.push_back(static_cast<uint8_t>((at(0, 0) + at(1, 0) + at(0, 1) + at(1, 1) + 2) >> 2));
            }
    return bytes;
}

std::vector<uint8_t> rgb32_model(const std::vector<Pixel>& rgb)
{
    std::vector<uint8_t> bytes(rgb.size() * 4);
    for (size_t i = 0; i < rgb.size(); ++i) {
        const uint32_t word = uint32_t{rgb[i][0]} << 16 | uint32_t{rgb[i][1]} << 8 | rgb[i][2];
        std::memcpy(&bytes[i * 4], &word, 4);
    }
    return bytes;
}

struct FitSize {
    const char* text;
    int32_t shown_width, shown_height, k, left, top;
};

const FitSize fit_sizes[] = {
    {"1080x1920", 1080, 810, 2, 0, 554},  // 1.6875, the top margin of 555 rounded down to even
    {"1080x1080", 1080, 810, 2, 0, 134},
    {"2560x1440", 1920, 1440, 3, 320, 0}, // a whole 3: the blocks of --fit whole
    {"1366x768", 1024, 768, 2, 170, 0},   // 1.6: shares that round (the others' are whole 256ths)
};

FrameLayout sharp_layout_of(const char* text)
{
    int32_t width = 0, height = 0;
    EXPECT_TRUE(parse_frame_size(text, width, height)) << text;
    return frame_layout(640, 480, 1, width, height, FrameFit::sharp);
}

} // namespace

TEST(CaptureFit, SizesAndTheScaleChosen)
{
    std::vector<FitSize> cases(std::begin(fit_sizes), std::end(fit_sizes));
    cases.insert(cases.end(), {
                                  {"640x480", 640, 480, 1, 0, 0},
                                  {"641x481", 640, 480, 1, 0, 0},         // the shown size even
                                  {"1920x1080", 1440, 1080, 3, 240, 0},   // 2.25
                                  {"7680x4320", 5760, 4320, 9, 960, 0},
                                  {"700x1000", 700, 524, 2, 0, 238},      // 1.09375: 525 rounded down to even
                              });
    for (const FitSize& c : cases) {
        FrameLayout layout = sharp_layout_of(c.text);
        EXPECT_EQ(layout.shown_width, c.shown_width) << c.text;
        EXPECT_EQ(layout.shown_height, c.shown_height) << c.text;
        EXPECT_EQ(layout.scale, c.k) << c.text;
        EXPECT_EQ(layout.left, c.left) << c.text;
        EXPECT_EQ(layout.top, c.top) << c.text;
        // A whole scale takes the blocks' way; any other the table, an entry a column.
        const bool whole = c.shown_width == 640 * c.k && c.shown_height == 480 * c.k;
        ASSERT_EQ(!layout.sharp, whole) << c.text;
        if (!whole) {
            EXPECT_EQ(layout.sharp->columns.weight.size(), static_cast<size_t>(c.shown_width)) << c.text;
        }
    }
    // --fit whole (the default) leaves a vertical frame's picture at 1.
    EXPECT_EQ(frame_layout(640, 480, 1, 1080, 1920).scale, 1);
    EXPECT_FALSE(frame_layout(640, 480, 1, 1080, 1920).sharp);
}

TEST(CaptureFit, TheOptionAndItsErrors)
{
    struct Case {
        std::vector<const char*> words;
        std::string problem;
    };
    const Case cases[] = {
        {{"--size", "1080x1920", "--fit", "sharp"}, ""},
        {{"--size", "1080x1920", "--fit=whole"}, ""},
        {{"--fit", "sharp"}, "--fit needs --size: it says how the picture fills that frame"},
        {{"--size", "1080x1920", "--fit", "blurry"}, "--fit takes whole or sharp, not 'blurry'"},
        {{"--size", "1080x1920", "--fit", "sharp", "--fit", "sharp"}, "--fit is given twice"},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv = {"marivane-capture", "--out", "o", "--frames", "1"};
        argv.insert(argv.end(), c.words.begin(), c.words.end());
        CaptureOptions options;
        EXPECT_EQ(parse_capture_arguments(static_cast<int>(argv.size()), argv.data(), options), c.problem)
            << c.words.back();
        if (c.problem.empty()) {
            EXPECT_EQ(options.fit, c.words.back() == std::string("sharp") ? FrameFit::sharp : FrameFit::whole);
        }
    }
}

namespace {

constexpr uint32_t checked[] = {120, 301, 302};
std::map<uint32_t, CapturedFrame> kept;

void keep_frame(uint32_t index, const Surface& shown, const Palette& palette, void*)
{
    for (uint32_t wanted : checked)
        if (index == wanted) copy_frame(index, shown, palette, kept[index]);
}

const std::map<uint32_t, CapturedFrame>& intro_frames()
{
    if (kept.empty()) run_whole_intro(0, 310, keep_frame);
    return kept;
}

} // namespace

// Every output's conversion of real frames, byte for byte.
TEST(CaptureFit, EachOutputIsTheModels)
{
    const YuvColour black = bt709_limited(0, 0, 0);
    for (const FitSize& size : fit_sizes) {
        const FrameLayout layout = sharp_layout_of(size.text);
        for (const auto& [index, frame] : intro_frames()) {
            SCOPED_TRACE(std::string(size.text) + " frame " + std::to_string(index));
            const std::vector<Pixel> rgb = model_frame(frame, layout, rgb_colours(frame), {0, 0, 0});
            const std::vector<Pixel> yuv = model_frame(frame, layout, yuv_colours(frame), {black.y, black.u, black.v});
            // The PNG's and the manifest's rows.
            std::vector<uint8_t> rows, row(static_cast<size_t>(layout.width) * 3);
            for (int32_t y = 0; y < layout.height; ++y) {
                sized_rgb_row(frame, layout, sized_source_row(layout, frame.height, y), row.data());
                rows.insert(rows.end(), row.begin(), row.end());
            }
            EXPECT_TRUE(rows == rgb_bytes(rgb));
            // The frames hold edges to mix, colours of no palette entry, but at a whole
            // scale, whose pixels are blocks.
            const std::array<Pixel, 256> palette = rgb_colours(frame);
            EXPECT_EQ(layout.shown_width % frame.width != 0, std::any_of(rgb.begin(), rgb.end(), [&](const Pixel& p) {
                return std::find(palette.begin(), palette.end(), p) == palette.end() && p != Pixel{0, 0, 0};
            }));
            std::vector<uint8_t> written;
            encode_y4m_frame(frame, layout, written);
            EXPECT_TRUE(written == y4m_model(yuv));
            encode_framed_picture(frame, layout, PictureLayout::rgb32, written);
            EXPECT_TRUE(written == rgb32_model(rgb));
            encode_framed_picture(frame, layout, PictureLayout::yuv420, written);
            EXPECT_TRUE(written == yuv420_model(yuv, layout.width, layout.height));
        }
    }
}

// The tool itself: PNG frames (RGB), a y4m stream and an FFV1 video, one size each.
TEST_F(CaptureRunTest, SharpFramesOfTheToolAreTheModels)
{
    const std::string common = " --fit sharp --start-time 0 --from 300f --frames 302";
    ASSERT_EQ(run_tool("--out frames --size 1080x1920 --manifest m.txt" + common).status, 0);
    // The manifest's first line makes the same frames again.
    EXPECT_NE(read_text(dir / "m.txt").find(" --size 1080x1920 --fit sharp\n"), std::string::npos);
    ASSERT_EQ(run_tool("--video v.y4m --size 2560x1440" + common).status, 0);
    ASSERT_EQ(run_tool("--video v.mkv --size 1080x1080" + common).status, 0);
    const CapturedFrame& frame = intro_frames().at(302);
    const FrameLayout tall = sharp_layout_of("1080x1920");
    PngImage png = read_png((dir / "frames" / "frame_000002.png").string());
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.colour_type, PNG_COLOR_TYPE_RGB);
    EXPECT_TRUE(png.pixels == rgb_bytes(model_frame(frame, tall, rgb_colours(frame), {0, 0, 0})));

    const FrameLayout wide = sharp_layout_of("2560x1440");
    const YuvColour black = bt709_limited(0, 0, 0);
    const std::vector<uint8_t> stream = read_bytes(dir / "v.y4m");
    const std::vector<uint8_t> record = y4m_model(model_frame(frame, wide, yuv_colours(frame), {black.y, black.u, black.v}));
    ASSERT_GE(stream.size(), record.size());
    EXPECT_TRUE(std::equal(record.begin(), record.end(), stream.end() - static_cast<std::ptrdiff_t>(record.size())));

    // FFV1 keeps every colour: decoded to RGB it is the model's.
    const std::string decode = "cd " + shell_quoted(dir.string()) +
                               " && ffmpeg -loglevel error -i v.mkv -f rawvideo -pix_fmt rgb24 v.rgb < /dev/null";
    ASSERT_EQ(std::system(decode.c_str()), 0);
    const FrameLayout square = sharp_layout_of("1080x1080");
    const std::vector<uint8_t> decoded = read_bytes(dir / "v.rgb");
    const std::vector<uint8_t> model = rgb_bytes(model_frame(frame, square, rgb_colours(frame), {0, 0, 0}));
    ASSERT_EQ(decoded.size(), 2 * model.size());
    EXPECT_TRUE(std::equal(model.begin(), model.end(), decoded.begin() + static_cast<std::ptrdiff_t>(model.size())));
}
