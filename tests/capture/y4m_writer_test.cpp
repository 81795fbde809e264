// The y4m writer over every frame of a whole run against a model of the stream: each
// plane in turn, every output pixel looked up through its own colour table (as the
// writer did before it became one pass with vector paths), black outside the picture.
#include "app/intro.h"
#include "capture/capture_frame.h"
#include "capture/encoders/yuv_rows.h"
#include "capture/outputs/y4m_frames.h"
#include "platform/headless/headless.h"
#include "whole_run.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t press_frame = 400; // the farewell starts here; the run ends with the fade
constexpr uint32_t sized_every = 50;

void model_frame(const CapturedFrame& frame, const FrameLayout& layout, std::vector<uint8_t>& bytes)
{
    uint8_t planes[3][256];
    for (int i = 0; i < 256; ++i) {
        YuvColour yuv = bt709_limited(frame.colours[i].red, frame.colours[i].green, frame.colours[i].blue);
        planes[0][i] = yuv.y, planes[1][i] = yuv.u, planes[2][i] = yuv.v;
    }
    YuvColour black = bt709_limited(0, 0, 0);
    const uint8_t margin[3] = {black.y, black.u, black.v};
    bytes.assign({'F', 'R', 'A', 'M', 'E', '\n'});
    for (int plane = 0; plane < 3; ++plane)
        for (int32_t y = 0; y < layout.height; ++y)
            for (int32_t x = 0; x < layout.width; ++x) {
                int32_t px = (x - layout.left) / layout.scale, py = (y - layout.top) / layout.scale;
                bool inside = x >= layout.left && y >= layout.top && px < frame.width && py < frame.height;
                bytes.push_back(inside ? planes[plane][frame.pixels[static_cast<size_t>(py * frame.width + px)]]
                                       : margin[plane]);
            }
}

struct RunCheck {
    CapturedFrame frame;
    std::vector<uint8_t> written, model;
    uint32_t frames = 0, differing = 0;
};

RunCheck check;

void compare(const FrameLayout& layout)
{
    encode_y4m_frame(check.frame, layout, check.written);
    model_frame(check.frame, layout, check.model);
    if (check.written != check.model) ++check.differing;
}

void check_frame(uint32_t index, const Surface& shown, const Palette& palette, void*)
{
    copy_frame(index, shown, palette, check.frame);
    ++check.frames;
    compare(frame_layout(shown.width, shown.height, 1));
    if (index % sized_every == 1) {
        compare(frame_layout(shown.width, shown.height, 3));
        compare(frame_layout(shown.width, shown.height, 1, 1920, 1080));
    }
}

} // namespace

TEST(Y4mWriter, AWholeRunIsTheModelsStream)
{
    run_whole_intro(0, press_frame, check_frame);
    EXPECT_GT(check.frames, press_frame); // the farewell's frames too
    EXPECT_EQ(check.differing, 0u) << "of " << check.frames << " frames";
}
