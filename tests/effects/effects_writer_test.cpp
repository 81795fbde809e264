// The text writer: the pages' form, the spiral, typing, the wall-clock hold, the
// wipe, the page cycle and the box's place.
#include "effects_fixture.h"
#include "seam/headless_faults.h"

#include <cstdlib>
#include <set>
#include <string>

namespace {

// Drives the text writer one frame at a time and reads the result back from its page surface, from
// the back buffer and from the shared writer state. The tests often set that state by hand to
// start just before the moment of interest, such as a fully typed page or the last wipe step, and
// then call draw_writer or wipe_step. Time passes only as far as a test moves
// headless_test.extra_ms, where the hold is concerned. The text and spiral tests need no page, so
// they stand outside the fixture.
struct WriterTest : SceneTest {
    void SetUp() override
    {
        SceneTest::SetUp();
        clear_writer();
    }
};

uint8_t page_pixel(int32_t x, int32_t y)
{
    return pixel(display.writer_surface, x, y);
}

// The character typed into a cell, by the stand-in font's codes.
char typed_character(int32_t column, int32_t row)
{
    // Cells are 16 wide and 8 high, set in by 10 pixels on each side: 16 * 16 + 20 = 276 and 16 *
    // 8 + 20 = 148, the page's size.
    return static_cast<char>(page_pixel(16 * column + 10, 8 * row + 10));
}

bool row_is(int32_t y, uint8_t value)
{
    for (int32_t x = 0; x < 276; ++x)
        if (page_pixel(x, y) != value) return false;
    return true;
}

// The wipe tests fill with 7, which must differ from writer_background, or untouched rows would
// pass for wiped ones.
void fill_page(uint8_t value)
{
    std::fill(display.writer_surface->pixels.begin(), display.writer_surface->pixels.end(), value);
}

} // namespace

TEST(WriterText, Form)
{
    // Four pages of 16 rows of 16 characters. The string stops at the first zero byte, so this
    // also rules out one inside the text.
    EXPECT_EQ(std::string(writer_text).size(), 1024u);
    for (int32_t page = 0; page < 4; ++page) {
        for (int32_t row = 0; row < 16; ++row) {
            const std::string line(writer_text + 256 * page + 16 * row, 16);
            SCOPED_TRACE("page " + std::to_string(page + 1) + ", row " + std::to_string(row) + ": " + line);
            EXPECT_EQ(line.find_first_not_of(" *-.9ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos);
            if (row == 0 || row == 15) {
                EXPECT_EQ(line, std::string(16, '-'));
            } else if (page == 0 && (row == 6 || row == 14)) {
                EXPECT_EQ(line, std::string(16, '.'));
            } else {
                EXPECT_EQ(line.front(), '.');
                EXPECT_EQ(line.back(), '.');
                // Centred: the two margins differ by at most one.
                const std::string inner = line.substr(1, 14);
                // The inner part has indices 0 to 13. A five-letter word at 4 to 8 has margins of
                // 4 and 5, which is as centred as it can be.
                size_t first = inner.find_first_not_of(' ');
                if (first == std::string::npos) continue;
                size_t right_margin = 13 - inner.find_last_not_of(' ');
                // The margins are unsigned, so the smaller is taken from the larger to keep the
                // difference from wrapping.
                EXPECT_LE(first > right_margin ? first - right_margin : right_margin - first, 1u);
            }
        }
    }
}

TEST(Spiral, ClockwiseInwardEveryCellOnce)
{
    build_spiral();
    struct Case {
        int32_t entry, column, row;
    };
    // The entries sit at the turns. The outer ring has 4 * 15 = 60 cells, so entry 60 opens the
    // second ring, whose 52 cells make entry 112 the start of the third.
    const Case cases[] = {
        {0, 0, 0},    {15, 15, 0},   {16, 15, 1}, {30, 15, 15}, {31, 14, 15}, {45, 0, 15},
        {46, 0, 14},  {59, 0, 1},    {60, 1, 1},  {111, 1, 2},  {112, 2, 2},  {255, 7, 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(spiral_order[c.entry].column, c.column) << "entry " << c.entry;
        EXPECT_EQ(spiral_order[c.entry].row, c.row) << "entry " << c.entry;
    }
    for (int32_t k = 0; k < 16; ++k) EXPECT_EQ(spiral_order[k].row, 0) << "entry " << k;
    for (int32_t k = 16; k < 31; ++k) EXPECT_EQ(spiral_order[k].column, 15) << "entry " << k;
    std::set<int32_t> cells;
    for (int32_t k = 0; k < 256; ++k) {
        const SpiralCell& e = spiral_order[k];
        EXPECT_EQ(e.index, 16 * e.row + e.column) << "entry " << k;
        // Each cell is next to the one before.
        if (k > 0) {
            const SpiralCell& before = spiral_order[k - 1];
            EXPECT_EQ(std::abs(e.column - before.column) + std::abs(e.row - before.row), 1) << "entry " << k;
        }
        cells.insert(e.index);
    }
    // 256 different indices with 0 as the lowest and 255 as the highest leave no cell out and none
    // visited twice.
    EXPECT_EQ(cells.size(), 256u);
    EXPECT_EQ(*cells.begin(), 0);
    EXPECT_EQ(*cells.rbegin(), 255);
}

TEST_F(WriterTest, TypesAWholePageThenFinishes)
{
    for (int32_t page : {1, 3}) {
        clear_writer();
        writer.page_number = page;
        writer.page_offset = 256 * (page - 1);
        writer.typed_count = 0;
        writer.page_done = false;
        // One call types one character, so 16 calls cover the top row of the spiral, and entry 16,
        // at column 15 of row 1, is still empty.
        for (int32_t call = 0; call < 16; ++call) draw_writer();
        EXPECT_EQ(typed_character(15, 0), '-') << "the top edge comes first";
        EXPECT_EQ(typed_character(15, 1), static_cast<char>(writer_background)) << "column 15 comes next";
        for (int32_t call = 16; call < 256; ++call) draw_writer();
        // Typing the last character does not finish the page; the next call, which finds
        // typed_count at 256, does that and notes the time.
        EXPECT_FALSE(writer.page_done);
        for (int32_t row = 0; row < 16; ++row)
            for (int32_t column = 0; column < 16; ++column)
                EXPECT_EQ(typed_character(column, row), writer_text[writer.page_offset + 16 * row + column])
                    << "page " << page << ", column " << column << ", row " << row;
        headless_test.extra_ms = 7000;
        draw_writer();
        EXPECT_TRUE(writer.page_done);
        EXPECT_EQ(writer.page_done_time, static_cast<double>(i_time_seconds()));
        EXPECT_EQ(writer.typed_count, 256);
    }
}

TEST_F(WriterTest, HoldEndsAtTheFifthWholeSecond)
{
    // The wall clock's milliseconds when the page is finished, and how long the hold
    // lasts until the measurement that reaches five seconds; the wipe follows in the
    // next frame. The clock moves 100 ms a frame here.
    struct Case {
        uint64_t finished_at_ms;
        uint64_t held_ms;
    };
    // The hold counts whole seconds of the clock, not elapsed time. Finishing at 900 ms counts
    // from second 0 and ends at 5000, 4100 ms later; finishing at 1500 ms counts from second 1 and
    // ends at 6000.
    const Case cases[] = {
        {900, 4100},  // at .9 of a second
        {1000, 5000}, // at .0
        {1500, 4500},
    };
    for (const Case& c : cases) {
        reset_effects_state();
        clear_writer();
        writer.typed_count = 256;
        headless_test.extra_ms = c.finished_at_ms;
        draw_writer();
        ASSERT_TRUE(writer.page_done);
        uint64_t measured_at = 0;
        // The upper bound ends the loop if the wipe never starts.
        while (writer.wipe_row == 0 && headless_test.extra_ms < 20000) {
            headless_test.extra_ms += 100;
            const int32_t held_before = writer.hold_seconds;
            draw_writer();
            // Comparing with the value before the call catches just the frame that crosses five
            // seconds.
            if (held_before < 5 && writer.hold_seconds >= 5) measured_at = headless_test.extra_ms;
            if (writer.wipe_row != 0) {
                EXPECT_EQ(headless_test.extra_ms, measured_at + 100) << "the wipe starts a frame later";
            }
        }
        EXPECT_EQ(measured_at - c.finished_at_ms, c.held_ms) << "finished at " << c.finished_at_ms << " ms";
        EXPECT_EQ(writer.wipe_row, 2);
    }
}

TEST_F(WriterTest, WipeRows)
{
    struct Case {
        int32_t w;
        std::set<int32_t> filled;
    };
    // A step at w fills row w + 1 from the top and row 148 - w from the bottom, then moves on by
    // 2.
    const Case cases[] = {
        {0, {1}}, // the lower row would be 148, just below the page
        {2, {3, 146}},
        {72, {73, 76}},
        {146, {147, 2}},
    };
    for (const Case& c : cases) {
        fill_page(7);
        writer.wipe_row = c.w;
        wipe_step();
        EXPECT_EQ(writer.wipe_row, c.w + 2);
        // Comparing the two truths checks both ways: the listed rows are wiped and the others are
        // not.
        for (int32_t y = 0; y < 148; ++y) EXPECT_EQ(row_is(y, writer_background), c.filled.count(y) == 1) << "w " << c.w << ", row " << y;
    }
}

TEST_F(WriterTest, WholeWipeLeavesOnlyRowZero)
{
    fill_page(7);
    writer.wipe_row = 0;
    // With w from 0 to 146, the upper fills take the odd rows 1 to 147 and the lower ones the even
    // rows 146 down to 2, so nothing reaches row 0.
    for (int32_t step = 0; step < 74; ++step) wipe_step();
    EXPECT_TRUE(row_is(0, 7));
    for (int32_t y = 1; y < 148; ++y) EXPECT_TRUE(row_is(y, writer_background)) << "row " << y;
}

TEST_F(WriterTest, BusySecondFillRepeatsThePair)
{
    fill_page(7);
    writer.wipe_row = 10;
    headless_make_busy(display.writer_surface, 2);
    wipe_step();
    EXPECT_TRUE(row_is(11, writer_background));
    EXPECT_TRUE(row_is(138, writer_background));
    // The pair for w 10 is rows 11 and 138. Repeating it must not advance the row twice, or rows
    // 13 and 136 would be skipped.
    EXPECT_EQ(writer.wipe_row, 12);
}

TEST_F(WriterTest, PageChanges)
{
    // From the frame whose wipe step is the last: the pages that follow, frame by frame.
    struct Case {
        int32_t page;
        int32_t next_page;
        int32_t frames_to_clear; // 1: cleared in the frame of the last wipe step
    };
    const Case cases[] = {{1, 2, 2}, {2, 3, 2}, {3, 4, 2}, {4, 1, 1}};
    for (const Case& c : cases) {
        reset_effects_state();
        writer.page_number = c.page;
        writer.page_offset = 256 * (c.page - 1);
        writer.page_done = true;
        writer.hold_seconds = 5;
        writer.typed_count = 256;
        writer.wipe_row = 146;
        for (int32_t frame = 1; frame <= c.frames_to_clear; ++frame) {
            // Refilling before each frame means that only a clear in the last counted frame can
            // pass. Row 0 is the telling one below, as the wipe itself never touches it.
            fill_page(7);
            draw_writer();
        }
        EXPECT_EQ(writer.page_number, c.next_page) << "after page " << c.page;
        EXPECT_EQ(writer.page_offset, 256 * (c.next_page - 1));
        EXPECT_FALSE(writer.page_done);
        EXPECT_EQ(writer.typed_count, 0);
        EXPECT_EQ(writer.wipe_row, 0);
        EXPECT_EQ(writer.hold_seconds, 0);
        EXPECT_TRUE(row_is(0, writer_background) && row_is(147, writer_background)) << "cleared";
        draw_writer();
        EXPECT_EQ(writer.typed_count, 1) << "typing starts in the next frame";
        EXPECT_EQ(typed_character(0, 0), writer_text[writer.page_offset]);
    }
}

TEST_F(WriterTest, BoxAndItsFrameMoveTogether)
{
    for (int32_t frame = 1; frame <= 130; ++frame) {
        // The position is worked out before drawing, because the wave indices have moved on by the
        // end of the frame. The first frame puts y at 52 + 1 = 53.
        const int32_t x = 200 + wave256_90[writer.box_wave_x];
        const int32_t y = 52 + wave256_50[writer.box_wave_y];
        if (frame == 1) {
            EXPECT_EQ(x, 200 + wave256_90[64]);
            EXPECT_EQ(y, 52 + wave256_50[0]);
        }
        clear_back_buffer_to_sentinel();
        draw_writer_frame();
        draw_writer();
        Drawn d = drawn_on_back();
        ASSERT_EQ(d.left, x - 1) << "frame " << frame;
        ASSERT_EQ(d.top, y - 1) << "frame " << frame;
        // The page covers x to x + 275 and y to y + 147, so the frame's lines lie one pixel
        // outside it on each side.
        ASSERT_EQ(d.right, x + 276) << "frame " << frame;
        ASSERT_EQ(d.bottom, y + 148) << "frame " << frame;
        ASSERT_EQ(pixel(display.back_buffer, x - 1, y - 1), 255);
        ASSERT_EQ(pixel(display.back_buffer, x + 276, y + 148), 255);
        ASSERT_EQ(pixel(display.back_buffer, x, y), writer_background);
    }
    // The horizontal index moves by 1 a frame and the vertical by 2, so after 130 frames they are
    // at 194 and, having wrapped past 255, at 4.
    EXPECT_EQ(writer.box_wave_x, (64 + 130) % 256);
    EXPECT_EQ(writer.box_wave_y, 260 % 256);
}
