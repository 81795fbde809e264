// The fish: entering and leaving at both edges, respawning with three draws, and the
// tail's 100 ms clock across a wrap of the millisecond counter.
#include "effects_fixture.h"
#include "seam/headless_faults.h"

namespace {

// What one call of species 1 drew on its row: the columns covered and, at the
// leftmost one, which image column (1 + column, 129 + column facing left).
struct Slice {
    int32_t width = 0;
    int32_t screen_left = -1;
    int32_t image_value = 0;
};

struct FishTest : SceneTest {
    void SetUp() override
    {
        SceneTest::SetUp();
        // The tail stands still: the headless clock does not move by itself.
        for (Fish& f : fish) f.anim_tick = i_tick_count();
    }

    static Slice swim_once()
    {
        clear_back_buffer_to_sentinel();
        const int32_t row = fish[0].y;
        draw_fish(1);
        Slice s;
        for (int32_t x = 0; x < 640; ++x) {
            uint8_t value = pixel(display.back_buffer, x, row);
            if (value == sentinel) continue;
            if (s.width == 0) {
                s.screen_left = x;
                s.image_value = value;
            }
            ++s.width;
        }
        return s;
    }

    static void place(int32_t x, int32_t nose_x, int32_t speed, int32_t direction, int32_t exit_offset = 0)
    {
        Fish& f = fish[0];
        f.x = x;
        f.nose_x = nose_x;
        f.speed = speed;
        f.direction = direction;
        f.exit_offset = exit_offset;
    }
};

} // namespace

TEST_F(FishTest, EntryFromTheLeftAtSpeedOne)
{
    place(0, 0, 1, 1);
    EXPECT_EQ(swim_once().width, 0); // the first call shows nothing
    for (int32_t shown = 1; shown <= 41; ++shown) {
        Slice s = swim_once();
        EXPECT_EQ(s.width, shown);
        EXPECT_EQ(s.screen_left, 0);
        EXPECT_EQ(s.image_value, 1 + 42 - shown) << "the head end comes first";
    }
    Slice whole = swim_once(); // the 43rd call
    EXPECT_EQ(whole.width, 42);
    EXPECT_EQ(whole.screen_left, 0);
    EXPECT_EQ(fish[0].x, 1);
    Slice moving = swim_once();
    EXPECT_EQ(moving.width, 42);
    EXPECT_EQ(moving.screen_left, 1);
}

TEST_F(FishTest, RightEdge)
{
    struct Case {
        int32_t x, speed;
        int32_t width;
        bool respawns;
    };
    const Case cases[] = {
        {597, 3, 42, false},
        {598, 1, 42, false},
        {599, 1, 41, false},
        {639, 3, 1, true}, // the last column, then past 640 in the same call
        {640, 1, 0, true},
    };
    for (const Case& c : cases) {
        place(c.x, c.x + 42, c.speed, 1);
        i_srand(5);
        Slice s = swim_once();
        EXPECT_EQ(s.width, c.width) << "x " << c.x;
        if (c.width) {
            EXPECT_EQ(s.screen_left, c.x) << "x " << c.x;
        }
        EXPECT_EQ(random_state != 5u, c.respawns) << "x " << c.x;
    }
}

TEST_F(FishTest, EntryFromTheRightAtSpeedOne)
{
    place(642, 642, 1, 0);
    for (int32_t call = 1; call <= 3; ++call) EXPECT_EQ(swim_once().width, 0) << "call " << call;
    Slice s = swim_once();
    EXPECT_EQ(s.width, 1);
    EXPECT_EQ(s.screen_left, 639);
    EXPECT_EQ(s.image_value, 129) << "the head comes first";
}

TEST_F(FishTest, ExitAtTheLeftEdge)
{
    // From the call that brings the fish onto column 0. A respawned fish shows its
    // whole frame twice; on the first crossing exit_offset starts at the speed.
    struct Case {
        const char* what;
        int32_t speed, exit_offset;
    };
    const Case cases[] = {
        {"respawned, speed 3", 3, 0},
        {"respawned, speed 1", 1, 0},
        {"first crossing, speed 1", 1, 1},
        {"first crossing, speed 3", 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(0, 0, c.speed, 0, c.exit_offset);
        std::vector<int32_t> expected{42};
        for (int32_t cut = c.exit_offset; cut < 42; cut += c.speed) expected.push_back(42 - cut);
        for (size_t call = 0; call < expected.size(); ++call) {
            i_srand(5);
            Slice s = swim_once();
            EXPECT_EQ(s.width, expected[call]) << "call " << call + 1;
            EXPECT_EQ(s.screen_left, 0) << "call " << call + 1;
            EXPECT_EQ(s.image_value, 129 + 42 - expected[call]) << "the head side is cut";
            bool last = call + 1 == expected.size();
            EXPECT_EQ(random_state != 5u, last) << "respawn only in the call that cuts the last sliver";
        }
    }
}

TEST_F(FishTest, RespawnDrawsRowSpeedDirection)
{
    // Both exits, over seeds that give both new directions.
    for (int32_t direction : {1, 0}) {
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            if (direction == 1)
                place(640, 682, 1, 1);
            else
                place(0, -40, 1, 0, 41);
            i_srand(seed);
            draw_fish(1);
            std::vector<int32_t> draws = next_draws(seed, 3);
            EXPECT_EQ(random_state, random_state_after(seed, 3));
            const Fish& f = fish[0];
            EXPECT_EQ(f.y, 100 + draws[0] % 300);
            EXPECT_EQ(f.speed, 1 + draws[1] % 3);
            EXPECT_EQ(f.direction, draws[2] % 2);
            EXPECT_EQ(f.exit_offset, 0);
            const int32_t start = f.direction == 1 ? 0 : 642;
            EXPECT_EQ(f.x, start);
            EXPECT_EQ(f.nose_x, start);
        }
    }
}

TEST_F(FishTest, TailClockStepsAfterMoreThanAHundredMilliseconds)
{
    // Advances of the millisecond counter before each call, and the frame after it.
    struct Step {
        uint32_t advance;
        int32_t frame;
    };
    struct Case {
        const char* what;
        uint32_t counter_at_start;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"steady", 5000, {{100, 0}, {1, 1}, {101, 2}, {150, 1}, {101, 0}, {101, 1}, {50, 1}, {51, 2}}},
        {"the counter wraps", 0xFFFFFFC0u, {{100, 0}, {1, 1}, {101, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        headless_test.tick_offset = c.counter_at_start - i_tick_count() + headless_test.tick_offset;
        Fish& f = fish[0];
        f.anim_tick = i_tick_count();
        f.anim_frame = 0;
        f.anim_rising = true;
        place(300, 342, 1, 1);
        for (const Step& s : c.steps) {
            headless_test.tick_offset += s.advance;
            draw_fish(1);
            EXPECT_EQ(f.anim_frame, s.frame);
        }
    }
}

TEST_F(FishTest, TailFrameSelectsTheImageColumns)
{
    place(300, 342, 1, 1);
    fish[0].anim_frame = 2;
    Slice s = swim_once();
    EXPECT_EQ(s.image_value, 1 + 84);
    EXPECT_EQ(s.width, 42);
}

TEST(FishStart, SpeedsThenDirections)
{
    struct Case {
        uint32_t seed;
        int32_t speed[3], direction[3];
    };
    const int32_t first_rows[fish_species_count] = {200, 300, 100}; // the show's first crossings
    const Case cases[] = {
        {1u, {3, 3, 2}, {0, 1, 0}},
        {2u, {1, 3, 1}, {1, 0, 0}},
        {1000000000u, {3, 2, 1}, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        const uint32_t seed = c.seed;
        fish = fish_at_start;
        i_srand(seed);
        init_fish();
        EXPECT_EQ(random_state, random_state_after(seed, 6));
        for (int32_t i = 0; i < fish_species_count; ++i) {
            const Fish& f = fish[i];
            EXPECT_EQ(f.speed, c.speed[i]) << "species " << i + 1;
            EXPECT_EQ(f.exit_offset, f.speed) << "species " << i + 1;
            EXPECT_EQ(f.direction, c.direction[i]) << "species " << i + 1;
            EXPECT_EQ(f.x, f.direction == 1 ? 0 : 642) << "species " << i + 1;
            EXPECT_EQ(f.nose_x, f.x) << "species " << i + 1;
            EXPECT_EQ(f.y, first_rows[i]) << "species " << i + 1;
        }
    }
}
