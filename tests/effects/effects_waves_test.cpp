// The sine tables: known values of each table, the small cases and the quirks that follow from
// stepping by 6.2831 and truncating.
#include "effects_fixture.h"

#include <numeric>
#include <vector>

// Builds the sine tables and pins their values, so that a change to the step constant or the
// rounding shows up as a failed number. The expected rows imply that entry i holds the sine after
// i + 1 steps, so a table starts one step past zero and ends near a full turn. The first two tests
// check the shared tables and need build_wave_tables() first; the others call build_wave on
// buffers of their own.
TEST(WaveTables, CheckRows)
{
    build_wave_tables();
    struct Case {
        const char* name;
        const int32_t* table;
        int32_t n;
        int32_t amplitude;
        int32_t first[3];
        int32_t quarter, before_half, half, three_quarters, last;
        int64_t sum;
    };
    const Case cases[] = {
        {"wave512_110", wave512_110, 512, 110, {1, 2, 4}, 109, 0, -1, -109, 0, -1},
        {"wave128_10", wave128_10, 128, 10, {0, 0, 1}, 9, 0, 0, -9, 0, 0},
        {"wave128_12", wave128_12, 128, 12, {0, 1, 1}, 11, 0, 0, -11, 0, 0},
        {"wave128_6", wave128_6, 128, 6, {0, 0, 0}, 5, 0, 0, -5, 0, 0},
        {"wave128_16", wave128_16, 128, 16, {0, 1, 2}, 15, 0, 0, -15, 0, 0},
        {"wave128_8", wave128_8, 128, 8, {0, 0, 1}, 7, 0, 0, -7, 0, 0},
        {"wave256_50", wave256_50, 256, 50, {1, 2, 3}, 49, 0, -1, -49, 0, 0},
        {"wave256_90", wave256_90, 256, 90, {2, 4, 6}, 89, 0, -2, -89, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(c.table[i], c.first[i]) << "entry " << i;
        // The entry at n / 4 - 1 is a quarter turn in: for n = 128 that is entry 31, the 32nd
        // step.
        EXPECT_EQ(c.table[c.n / 4 - 1], c.quarter);
        EXPECT_EQ(c.table[c.n / 2 - 1], c.before_half);
        EXPECT_EQ(c.table[c.n / 2], c.half);
        EXPECT_EQ(c.table[3 * c.n / 4 - 1], c.three_quarters);
        EXPECT_EQ(c.table[c.n - 1], c.last);
        EXPECT_EQ(std::accumulate(c.table, c.table + c.n, int64_t{0}), c.sum);
        // The extremes are one short of the amplitude.
        EXPECT_EQ(*std::max_element(c.table, c.table + c.n), c.amplitude - 1);
        EXPECT_EQ(*std::min_element(c.table, c.table + c.n), -(c.amplitude - 1));
    }
}

TEST(WaveTables, RunsAtTheExtremes)
{
    build_wave_tables();
    for (int i = 0; i < 512; ++i) {
        EXPECT_EQ(wave512_110[i] == 109, i >= 117 && i <= 137) << "entry " << i;
        EXPECT_EQ(wave512_110[i] == -109, i >= 373 && i <= 394) << "entry " << i;
    }
    // This entry shows the short step: 152 steps of a true full turn over 256 give -50.001, but
    // stepping by 6.2831 gives -49.998, which truncates to -49.
    EXPECT_EQ(wave256_90[151], -49);
}

TEST(BuildWave, SmallTables)
{
    struct Case {
        int32_t n, amplitude;
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        {4, 100, {99, 0, -99, 0}},
        {8, 10, {7, 9, 7, 0, -7, -9, -7, 0}},
        {8, -10, {-7, -9, -7, 0, 7, 9, 7, 0}},
        {2, 50, {0, 0}},
        {4, 0, {0, 0, 0, 0}},
        {1, 110, {0}},
    };
    for (const Case& c : cases) {
        // The filler lets an entry that build_wave does not write show up in the comparison.
        std::vector<int32_t> table(c.expected.size(), 12345);
        build_wave(c.n, c.amplitude, table.data());
        EXPECT_EQ(table, c.expected) << "n " << c.n << ", amplitude " << c.amplitude;
    }
}

TEST(BuildWave, NegativeAmplitudeNegatesTheTable)
{
    int32_t positive[128];
    int32_t negative[128];
    build_wave(128, 16, positive);
    build_wave(128, -16, negative);
    // This holds because truncation goes toward zero on both sides; rounding down would turn -15.9
    // into -16 but 15.9 into 15.
    for (int i = 0; i < 128; ++i) EXPECT_EQ(negative[i], -positive[i]) << "entry " << i;
}

TEST(BuildWave, NoEntriesLeavesTheTableAlone)
{
    for (int32_t n : {0, -1, -512}) {
        int32_t table[4] = {5, 6, 7, 8};
        build_wave(n, 110, table);
        EXPECT_EQ(table[0], 5) << "n " << n;
        EXPECT_EQ(table[3], 8) << "n " << n;
    }
}
