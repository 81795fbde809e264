// The bubbles: entering at the bottom, leaving at the top, respawning, the sway bands,
// and the exact number of random draws.
#include "effects_fixture.h"

namespace {

struct BubbleTest : SceneTest {
    void SetUp() override
    {
        SceneTest::SetUp();
        // Every bubble far below the screen; the tests move bubble 0 into view.
        for (Bubble& b : bubbles) b = Bubble{300, 900, 0, 0, 30, 0};
    }
};

// Sway table wave128_6 at index 0 is 0, so these bubbles rise straight.
Bubble still_bubble(int32_t size_class, int32_t y, int32_t top_count = 0)
{
    return Bubble{300, y, size_class, top_count, 30, 0};
}

} // namespace

TEST_F(BubbleTest, EnteringAtTheBottom)
{
    struct Case {
        int32_t y;
        int32_t first_row, last_row; // screen rows drawn; none when first > last
        int32_t first_image_row;
    };
    const Case cases[] = {
        {463, 463, 478, 0}, // whole
        {464, 464, 478, 0}, // the top 15 rows
        {478, 478, 478, 0}, // one row
        {479, 1, 0, 0},     // nothing
        {600, 1, 0, 0},
    };
    for (const Case& c : cases) {
        clear_back_buffer_to_sentinel();
        bubbles[0] = still_bubble(bubble_16, c.y);
        draw_bubbles();
        Drawn d = drawn_on_back();
        if (c.first_row > c.last_row) {
            EXPECT_EQ(d.count, 0u) << "y " << c.y;
        } else {
            EXPECT_EQ(d.top, c.first_row) << "y " << c.y;
            EXPECT_EQ(d.bottom, c.last_row) << "y " << c.y;
            EXPECT_EQ(d.left, 300) << "y " << c.y;
            EXPECT_EQ(d.right, 315) << "y " << c.y;
            EXPECT_EQ(pixel(display.back_buffer, 300, c.first_row), 1 + c.first_image_row) << "y " << c.y;
        }
        EXPECT_EQ(bubbles[0].y, c.y - 1) << "y " << c.y;
    }
}

TEST_F(BubbleTest, LeavingAtTheTopAndRespawning)
{
    struct Case {
        int32_t y, top_count;
        int32_t first_image_row, last_row; // image rows from first_image_row on, at screen rows 0..last_row
        int32_t top_count_after;
        bool respawns;
    };
    const Case cases[] = {
        {0, 0, 0, 7, 1, false},
        {-3, 3, 3, 4, 4, false},
        {-7, 7, 7, 0, 0, true},
    };
    for (const Case& c : cases) {
        clear_back_buffer_to_sentinel();
        bubbles[0] = still_bubble(bubble_8, c.y, c.top_count);
        i_srand(99);
        const uint32_t before = random_state;
        draw_bubbles();
        Drawn d = drawn_on_back();
        EXPECT_EQ(d.top, 0) << "y " << c.y;
        EXPECT_EQ(d.bottom, c.last_row) << "y " << c.y;
        EXPECT_EQ(pixel(display.back_buffer, 300, 0), 1 + c.first_image_row) << "y " << c.y;
        EXPECT_EQ(bubbles[0].top_count, c.top_count_after) << "y " << c.y;
        if (!c.respawns) {
            EXPECT_EQ(bubbles[0].y, c.y - 1);
            EXPECT_EQ(random_state, before);
            continue;
        }
        // Five draws from seed 99: row, column, sway choice, sway index, size.
        EXPECT_EQ(random_state, random_state_after(before, 5));
        EXPECT_EQ(bubbles[0].y, 640); // not stepped in the respawn frame
        EXPECT_EQ(bubbles[0].x, 507);
        EXPECT_EQ(bubbles[0].sway_choice, 19);
        EXPECT_EQ(bubbles[0].sway_index, 10); // drawn 9, then stepped in that frame
        EXPECT_EQ(bubbles[0].size_class, bubble_32);
    }
}

TEST_F(BubbleTest, LifeLastsStartRowPlusSizeFrames)
{
    for (int32_t size_class = 0; size_class < 4; ++size_class) {
        bubbles[0] = still_bubble(size_class, 5);
        int32_t frames = 0;
        while (bubbles[0].y <= 5 && frames < 200) {
            draw_bubbles();
            ++frames;
        }
        EXPECT_EQ(frames, 5 + (8 << size_class)) << "size class " << size_class;
        EXPECT_GE(bubbles[0].y, 479);
    }
}

TEST_F(BubbleTest, SwayBands)
{
    // At index 31 the five tables all differ: 9, 7, 11, 5 and 15.
    struct Case {
        int32_t sway_choice;
        int32_t swing;
    };
    const Case cases[] = {
        {0, 9},   {9, 9},   {60, 9},  {65, 9},  {69, 9},   // wave128_10
        {10, 7},  {19, 7},  {50, 7},  {55, 7},  {59, 7},   // wave128_8
        {20, 11}, {29, 11}, {90, 11}, {95, 11}, {99, 11},  // wave128_12
        {30, 5},  {39, 5},  {80, 5},  {89, 5},             // wave128_6
        {40, 15}, {49, 15}, {70, 15}, {79, 15},            // wave128_16
    };
    for (const Case& c : cases) {
        clear_back_buffer_to_sentinel();
        bubbles[0] = Bubble{300, 200, bubble_8, 0, c.sway_choice, 31};
        draw_bubbles();
        EXPECT_EQ(drawn_on_back().left, 300 + c.swing) << "sway choice " << c.sway_choice;
        EXPECT_EQ(bubbles[0].sway_index, 32);
    }
}

TEST_F(BubbleTest, SwayIndexWraps)
{
    bubbles[0] = Bubble{300, 200, bubble_8, 0, 0, 127};
    draw_bubbles();
    EXPECT_EQ(bubbles[0].sway_index, 0);
}

TEST_F(BubbleTest, HigherIndexLiesOnTop)
{
    bubbles[0] = still_bubble(bubble_16, 100);
    bubbles[1] = still_bubble(bubble_8, 104);
    draw_bubbles();
    // Row 104 is image row 4 of the big bubble but row 0 of the small one on top of it.
    EXPECT_EQ(pixel(display.back_buffer, 300, 104), 1);
    EXPECT_EQ(pixel(display.back_buffer, 310, 104), 5);
}

TEST(BubbleStart, HundredDrawsAndEveryBubbleBelowTheScreen)
{
    for (uint32_t seed : {1u, 1000000000u, 4294967295u}) {
        i_srand(seed);
        init_bubbles();
        EXPECT_EQ(random_state, random_state_after(seed, 100)) << "seed " << seed;
        for (int32_t i = 0; i < bubble_count; ++i) {
            const Bubble& b = bubbles[i];
            EXPECT_GE(b.x, 100) << "bubble " << i;
            EXPECT_LE(b.x, 538) << "bubble " << i;
            EXPECT_GE(b.y, 479) << "bubble " << i;
            EXPECT_EQ(b.top_count, 0) << "bubble " << i;
        }
    }
    // Five draws per bubble from seed 1000000000: column, row, size, sway choice, sway index.
    i_srand(1000000000u);
    init_bubbles();
    const Bubble first[3] = {{348, 819, 3, 0, 91, 81}, {150, 484, 0, 0, 77, 29}, {191, 902, 0, 0, 80, 3}};
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(bubbles[i].x, first[i].x) << "bubble " << i;
        EXPECT_EQ(bubbles[i].y, first[i].y) << "bubble " << i;
        EXPECT_EQ(bubbles[i].size_class, first[i].size_class) << "bubble " << i;
        EXPECT_EQ(bubbles[i].sway_choice, first[i].sway_choice) << "bubble " << i;
        EXPECT_EQ(bubbles[i].sway_index, first[i].sway_index) << "bubble " << i;
    }
}
