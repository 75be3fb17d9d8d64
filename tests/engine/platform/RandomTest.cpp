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

// Uniform over the area/volume: the share of points within half the radius is 1/4 in the circle
// and 1/8 in the sphere (a polar draw without the square root would give 1/2 and bunch coins at
// the centre).
TEST(RandomTest, PointsInsideUnitCircleAndSphereAreSeededAndUniform) {
    engine::Random a(7), b(7);
    const int n = 20000;
    int circleInner = 0, sphereInner = 0;
    engine::Vector3 sphereSum;
    for (int i = 0; i < n; ++i) {
        engine::Vector2 c = a.InsideUnitCircle();
        ASSERT_EQ(c.x, b.InsideUnitCircle().x);
        ASSERT_LT(c.SqrMagnitude(), 1.0f);
        circleInner += c.SqrMagnitude() < 0.25f;
        engine::Vector3 s = a.InsideUnitSphere();
        ASSERT_EQ(s.z, b.InsideUnitSphere().z);
        ASSERT_LT(s.SqrMagnitude(), 1.0f);
        sphereInner += s.SqrMagnitude() < 0.25f;
        sphereSum += s;
    }
    EXPECT_NEAR(circleInner / double(n), 0.25, 0.015);
    EXPECT_NEAR(sphereInner / double(n), 0.125, 0.01);
    EXPECT_LT((sphereSum / float(n)).Magnitude(), 0.02f) << "no direction is favoured";
}
