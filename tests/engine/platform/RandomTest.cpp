#include "engine/platform/Random.h"

#include <gtest/gtest.h>

TEST(RandomTest, SeededGeneratorsRepeatAndStayInRange) {
    engine::Random a(42), b(42);
    bool sawMin = false, sawMaxMinusOne = false;
    for (int i = 0; i < 2000; ++i) {
        int x = a.Next(-3, 4);
        ASSERT_EQ(x, b.Next(-3, 4));
        ASSERT_GE(x, -3);
        ASSERT_LT(x, 4);
        sawMin |= x == -3;
        sawMaxMinusOne |= x == 3;
        double d = a.NextDouble();
        ASSERT_EQ(d, b.NextDouble());
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
        ASSERT_GE(a.Next(), 0);
        b.Next();
    }
    EXPECT_TRUE(sawMin && sawMaxMinusOne);
    EXPECT_EQ(a.Next(5, 5), 5) << "an empty range gives its minimum";
}
