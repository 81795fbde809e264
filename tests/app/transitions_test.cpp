// The opening, the fade and the slides, checked on the frames they produce.
#include "app/transitions.h"
#include "display/display.h"
#include "display/palette.h"
#include "drawn_box.h"
#include "intro_fixture.h"

#include <gtest/gtest.h>

namespace {

// The tests play the intro without a screen: messages are posted after given numbers of frames,
// one of them brings the end, and the presented frames are then measured. Pixels that differ from
// blue count as drawn, so positions and sizes come from the picture itself. Frame numbers count
// from one, while presents is indexed from zero. The palette step is also driven directly, and the
// slide counters are read from the globals that a run leaves behind.
constexpr uint8_t blue = 251;

uint8_t at(const PresentRecord& frame, int x, int y)
{
    return frame.pixels[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)];
}

Drawn drawn(const PresentRecord& frame)
{
    return drawn_pixels(frame.pixels.data(), 640, 480, 640, blue);
}

// The run is handed over before run_intro, which takes no argument, and is filled while the intro
// plays. The scripts bring the end themselves: a close after 221 gives 221 frames, a click after
// 230 gives 230 and the farewell's 128.
IntroRun capture(std::initializer_list<std::pair<uint32_t, Message>> script)
{
    IntroRun run;
    run.keep_pixels = true;
    start_headless(run);
    for (auto& [after, message] : script) headless_post_after(after, message);
    run_intro();
    return run;
}

} // namespace

TEST(Opening, TheLineGrowsAndTheBoxOpens)
{
    IntroRun run = capture({{221, {msg_close, 0}}});
    ASSERT_EQ(run.presents.size(), 221u);
    struct Case {
        size_t frame;
        Drawn box;
    };
    // The line gains a column on each side per frame: from 384, 128 steps reach 256 and 512. Frame
    // 130 has the same width one column further left. The box then gains a row above and below per
    // frame, so 90 steps lead from 341 to 251 and 431, which is 181 rows.
    const Case cases[] = {
        {1, {384, 341, 384, 341, 1}},
        {129, {256, 341, 512, 341, 257}},
        {130, {255, 341, 511, 341, 257}},
        {220, {255, 251, 511, 431, 257 * 181}},
    };
    for (const Case& c : cases) {
        Drawn d = drawn(run.presents[c.frame - 1]);
        EXPECT_EQ(d.left, c.box.left) << c.frame;
        EXPECT_EQ(d.top, c.box.top) << c.frame;
        EXPECT_EQ(d.right, c.box.right) << c.frame;
        EXPECT_EQ(d.bottom, c.box.bottom) << c.frame;
        EXPECT_EQ(d.count, c.box.count) << c.frame;
    }
    const PresentRecord& box = run.presents[219];
    EXPECT_EQ(at(box, 255, 300), 255);
    EXPECT_EQ(at(box, 511, 300), 255);
    EXPECT_EQ(at(box, 300, 251), 255);
    EXPECT_EQ(at(box, 300, 431), 255);
    EXPECT_EQ(at(box, 256, 252), 0);
    EXPECT_EQ(at(box, 510, 430), 0);
    EXPECT_EQ(run.presents[220].phase, Show);
}

TEST(Fade, ChannelsRunDownByTwoAndStopAtZeroOrOne)
{
    headless_reset();
    ASSERT_EQ(create_display().message, nullptr);
    ASSERT_EQ(create_display_palette(), 0);
    PaletteEntry entries[256] = {};
    const uint8_t starts[] = {255, 254, 3, 2, 1, 0};
    const uint8_t ends[] = {1, 0, 1, 0, 1, 0};
    for (int i = 0; i < 6; ++i) entries[i] = {starts[i], starts[i], starts[i], 9};
    write_palette(entries);
    fade.fade_count = 0;
    fade_out_step();
    PaletteEntry first[256];
    read_palette(first);
    EXPECT_EQ(first[0].red, 253);
    EXPECT_EQ(first[4].green, 1);
    // Counted from 2 because one step is already taken. 255 reaches 1 after 127 steps, and the
    // 128th must leave it there rather than wrap below zero.
    for (int step = 2; step <= 128; ++step) fade_out_step();
    PaletteEntry last[256];
    read_palette(last);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(last[i].red, ends[i]) << int(starts[i]);
        EXPECT_EQ(last[i].blue, ends[i]) << int(starts[i]);
        EXPECT_EQ(last[i].flags, 9);
    }
    release_display();
}

TEST(Fade, ThePictureDarkensOverTheFarewellAndThe128thFrameIsTheLast)
{
    IntroRun run = capture({{230, {msg_lbutton_down, 0}}});
    ASSERT_EQ(run.presents.size(), 230u + 128u);
    const PaletteEntry& first = run.presents[230].palette[255];
    EXPECT_EQ(first.red, 253);
    for (const PaletteEntry& e : run.presents.back().palette) {
        EXPECT_LE(e.red, 1);
        EXPECT_LE(e.green, 1);
        EXPECT_LE(e.blue, 1);
    }
}

TEST(Slides, ResumeFromWhereTheSlideInStood)
{
    struct Case {
        uint32_t show_frames;
        int32_t logo_start, logo_frames_drawn;
        uint32_t tag_start;
    };
    // Until they rest, n show frames leave 96 - 2n logo columns hidden and n tag columns visible:
    // 20 frames give 56 and 20.
    const Case cases[] = {
        {1, 94, 1, 1},    // a single show frame: one column pair, one tag column
        {20, 56, 20, 20},
        {100, 0, 48, 31}, // whole: the logo is gone after 48 frames, the tag after 31
    };
    for (const Case& c : cases) {
        IntroRun run;
        start_headless(run);
        headless_post_after(220 + c.show_frames, {msg_lbutton_down, 0});
        // The close comes one frame after the click, so a single farewell step runs: 94 hidden
        // logo columns become 96, and one visible tag column becomes none.
        headless_post_after(220 + c.show_frames + 1, {msg_close, 0});
        run_intro();
        EXPECT_EQ(logo_slide.logo_hidden_columns, c.logo_start + 2) << c.show_frames;
        EXPECT_EQ(tag_slide.tag_visible_columns, c.tag_start - 1) << c.show_frames;
    }
}

TEST(Slides, TheTagRestsAtColumn638AndLeavesAcrossTheRightEdge)
{
    IntroRun run = capture({{260, {msg_lbutton_down, 0}}});
    auto tag_columns = [&](size_t frame) {
        // An untouched Drawn keeps right at -1, which is how a frame without the tag shows.
        Drawn d;
        for (int y = 466; y < 480; ++y)
            for (int x = 600; x < 640; ++x)
                if (at(run.presents[frame - 1], x, y) != blue) {
                    d.left = std::min(d.left, x);
                    d.right = std::max(d.right, x);
                }
        return d;
    };
    EXPECT_EQ(tag_columns(221).right, -1);       // first show frame: nothing
    EXPECT_EQ(tag_columns(222).left, 637);       // one column, at 637
    EXPECT_EQ(tag_columns(222).right, 637);
    EXPECT_EQ(tag_columns(252).left, 608);       // the 32nd show frame: whole
    EXPECT_EQ(tag_columns(252).right, 638);
    EXPECT_EQ(tag_columns(261).left, 609);       // first farewell frame: one to the right
    EXPECT_EQ(tag_columns(261).right, 639);
    EXPECT_EQ(tag_columns(291).left, 639);       // the 31st: its first column only
    EXPECT_EQ(tag_columns(292).right, -1);
}
