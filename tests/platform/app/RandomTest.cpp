/*
 * Checks that equal seeds give equal float sequences and that both range calls keep to their
 * bounds, with the integer one reaching both ends.
 */
#include <gtest/gtest.h>

#include "platform/app/Random.h"

using platform::Random;

TEST(Random, SameSeedSameSequence) {
    Random a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        float x = a.range(-1.0f, 1.0f);
        EXPECT_EQ(x, b.range(-1.0f, 1.0f));
        // The draw from c happens on every pass, even once differs is true, so c stays in step
        // with a and b.
        differs |= x != c.range(-1.0f, 1.0f);
    }
    EXPECT_TRUE(differs);
}

TEST(Random, BoundsAreInclusive) {
    Random r(3);
    bool sawMin = false, sawMax = false;
    for (int i = 0; i < 2000; ++i) {
        int v = r.rangeInt(-2, 2);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 2);
        sawMin |= v == -2;
        sawMax |= v == 2;
        float f = r.range(0.5f, 0.25f);  // reversed bounds are fine
        ASSERT_GE(f, 0.25f);
        ASSERT_LE(f, 0.5f);
    }
    EXPECT_TRUE(sawMin && sawMax);
    EXPECT_EQ(r.rangeInt(4, 4), 4);
    EXPECT_EQ(r.range(1.5f, 1.5f), 1.5f);
}
