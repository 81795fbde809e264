/*
 * Seeds with i_srand and compares five i_rand draws in a row with fixed values; reseeding before
 * each case keeps the cases independent of their order.
 */
#include "platform/i_random.h"

#include <gtest/gtest.h>

// The classic runtime generator: the same seed draws the same values everywhere.
TEST(Random, FirstValuesForKnownSeeds)
{
    struct Case {
        uint32_t seed;
        int32_t first[5];
    };
    // The last seed is the largest 32-bit value.
    const Case cases[] = {
        {0, {38, 7719, 21238, 2437, 8855}},
        {1, {41, 18467, 6334, 26500, 19169}},
        {2, {45, 29216, 24198, 17795, 29484}},
        {1000000002u, {18692, 17569, 32747, 13981, 16390}},
        {4294967295u, {35, 29739, 3374, 11141, 31308}},
    };
    for (const Case& c : cases) {
        i_srand(c.seed);
        for (int32_t expected : c.first) EXPECT_EQ(i_rand(), expected) << "seed " << c.seed;
    }
}
