/*
 * Checks colour parsing, formatting, HSV conversion and arithmetic on float channels. Text and
 * byte forms go through 8 bits per channel, so those expectations are multiples of 1/255, while
 * arithmetic may leave the 0 to 1 range and is clamped only when formatted or by the clamped Lerp.
 * The tests share no state.
 */
#include "MathTestUtil.h"

using namespace engine;
using mathtest::Near;

namespace {

// Six digits imply full alpha, eight carry it last, and letter case does not matter. Digit 80 is
// 128, hence 128 / 255 rather than 0.5.
TEST(Color, FromHexAcceptsOnlyHashAndSixOrEightDigits) {
    struct Case {
        const char* text;
        bool ok;
        Color expected;
    } cases[] = {
        {"#FF8000", true, {1.0f, 128 / 255.0f, 0.0f, 1.0f}},
        {"#ff800080", true, {1.0f, 128 / 255.0f, 0.0f, 128 / 255.0f}},
        {"#00000000", true, Color::Clear()},
        {"#aBcDeF", true, Color::FromBytes(0xAB, 0xCD, 0xEF)},
        {"", false, {}},
        {"#", false, {}},
        {"FF8000", false, {}},
        {"FF800080", false, {}},
        {"#FF800", false, {}},
        {"#FF80000", false, {}},
        {"#FF8000800", false, {}},
        {"#GG8000", false, {}},
        {"#FF80 0", false, {}},
        {"#FF8000 ", false, {}},
        {"#F80", false, {}},
        {"red", false, {}},
    };
    // A failed parse must leave the output as it was. The sentinel differs from the default
    // colour, so resetting the output on failure would be noticed too.
    const Color sentinel{0.25f, 0.5f, 0.75f, 0.125f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Color out = sentinel;
        // ASSERT ends the whole test at the first wrong result, so the remaining rows are not run.
        ASSERT_EQ(Color::FromHex(c.text, out), c.ok);
        EXPECT_EQ(out, c.ok ? c.expected : sentinel);
    }
}

TEST(Color, ToHexRoundsClampsAndRoundTrips) {
    EXPECT_EQ(Color::Red().ToHex(), "#FF0000FF");
    // Out-of-range channels are clamped before scaling: 2 gives FF and -1 gives 00. The half
    // channel is 127.5, which rounds up to 128, or 80 in hex.
    EXPECT_EQ(Color(2.0f, -1.0f, 0.5f, 0.0f).ToHex(), "#FF008000");
    Color c = Color::FromBytes(12, 200, 99, 7);
    Color back;
    ASSERT_TRUE(Color::FromHex(c.ToHex(), back));
    EXPECT_EQ(back, c);
}

TEST(Color, HsvRoundTrip) {
    // Hue is a fraction of a full turn. For (1, 0, 0.5) the raw hue is (0 - 0.5) / 6 = -1/12,
    // which wraps to 11/12. Greys have no hue, and black no saturation either, so both are
    // expected as 0.
    struct Case {
        Color rgb;
        float h, s, v;
    } cases[] = {
        {Color::Red(), 0.0f, 1.0f, 1.0f},         {Color::Green(), 1.0f / 3.0f, 1.0f, 1.0f},
        {Color::Blue(), 2.0f / 3.0f, 1.0f, 1.0f}, {Color::Magenta(), 5.0f / 6.0f, 1.0f, 1.0f},
        {Color::Gray(), 0.0f, 0.0f, 0.5f},        {Color::Black(), 0.0f, 0.0f, 0.0f},
        {{0.5f, 0.25f, 0.25f}, 0.0f, 0.5f, 0.5f}, {{1.0f, 0.0f, 0.5f}, 11.0f / 12.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(mathtest::Str(c.rgb));
        float h, s, v;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f);
        EXPECT_NEAR(s, c.s, 1e-5f);
        EXPECT_NEAR(v, c.v, 1e-5f);
        // The way back starts from the table's values, not the computed ones, so errors in the two
        // conversions cannot cancel out.
        Color back = Color::HSVToRGB(c.h, c.s, c.v);
        EXPECT_NEAR(back.r, c.rgb.r, 1e-5f);
        EXPECT_NEAR(back.g, c.rgb.g, 1e-5f);
        EXPECT_NEAR(back.b, c.rgb.b, 1e-5f);
        EXPECT_EQ(back.a, 1.0f);
    }
    // Hue wraps.
    EXPECT_EQ(Color::HSVToRGB(1.0f, 1.0f, 1.0f), Color::Red());
    // Adding one turn to -2/3 gives 1/3, which is green.
    Color wrapped = Color::HSVToRGB(-2.0f / 3.0f, 1.0f, 1.0f);
    EXPECT_NEAR(wrapped.r, 0.0f, 1e-5f);
    EXPECT_NEAR(wrapped.g, 1.0f, 1e-5f);
    EXPECT_NEAR(wrapped.b, 0.0f, 1e-5f);
}

TEST(Color, ArithmeticAndBlending) {
    EXPECT_EQ(Color(), Color(0, 0, 0, 1));
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 3.0f), Color::White());
    // Nothing is clamped here, alpha included: going from 0 to 1 at t = 2 gives 2.
    EXPECT_EQ(Color::LerpUnclamped(Color::Clear(), Color::Red(), 2.0f), Color(2, 0, 0, 2));
    EXPECT_EQ(Color(0.5f, 1, 1, 0.5f) * Color(0.5f, 0.5f, 0, 1), Color(0.25f, 0.5f, 0, 0.5f));
    EXPECT_EQ(Color::White() * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
    // Alpha is summed like the other channels, so two opaque colours give 2.
    EXPECT_EQ(Color::Red() + Color::Blue(), Color(1, 0, 1, 2));
    EXPECT_NEAR(Color::White().Grayscale(), 1.0f, 1e-6f);
    EXPECT_NEAR(Color::Green().Grayscale(), 0.587f, 1e-6f);
    EXPECT_EQ(Color::FromBytes(255, 0, 51), Color(1, 0, 0.2f, 1));
    // Yellow is not pure (1, 1, 0): its green byte is EB and its blue byte 04.
    EXPECT_EQ(Color::Yellow().ToHex(), "#FFEB04FF");
    EXPECT_EQ(Color::Clear().a, 0.0f);
}

} // namespace
