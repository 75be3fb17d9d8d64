/*
 * Checks calendar arithmetic, the text each culture writes, the reading of dates whose culture is
 * unknown, and a clock set by hand. The first two tests work on plain values and need no engine.
 * The last two go through the static Clock, whose culture and time are shared state, so they build
 * an Engine first.
 */
#include "engine/platform/Clock.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

using engine::Clock;
using engine::Culture;
using engine::DateTime;

TEST(Clock, CalendarArithmeticCrossesMonthsYearsAndLeapDays) {
    EXPECT_EQ((DateTime{1970, 1, 1}.DayNumber()), 0);
    EXPECT_EQ((DateTime{2024, 2, 28}.AddDays(1)), (DateTime{2024, 2, 29}));
    EXPECT_EQ((DateTime{2023, 2, 28}.AddDays(1)), (DateTime{2023, 3, 1}));
    // The time of day is carried along unchanged while day, month and year all roll over.
    EXPECT_EQ((DateTime{2026, 12, 31, 23, 59, 0}.AddDays(1)), (DateTime{2027, 1, 1, 23, 59, 0}));
    EXPECT_EQ(engine::DaysBetween({2026, 12, 25, 23, 0, 0}, {2026, 12, 26, 1, 0, 0}), 1)
        << "by date, not hours";
    // Negative when the second date is the earlier one: from 10 January back to 31 December is 10
    // days.
    EXPECT_EQ(engine::DaysBetween({2026, 1, 10}, {2025, 12, 31}), -10);
    EXPECT_FALSE((DateTime{2023, 2, 29}.Valid()));
    EXPECT_FALSE((DateTime{2026, 13, 1}.Valid()));
}

TEST(Clock, EachCultureWritesItsOwnFormAndReadsItBack) {
    // 5 March tells day-first from month-first forms. The en-US rows cover the 12-hour clock,
    // where midnight is written 12 and 13:07:09 becomes 1:07:09 PM. Each text must also parse back
    // to the same value.
    struct Case {
        const char* culture;
        DateTime at;
        const char* text;
    } cases[] = {
        {"", {2026, 3, 5}, "03/05/2026 00:00:00"},
        {"en-US", {2026, 3, 5}, "3/5/2026 12:00:00 AM"},
        {"en-US", {2026, 3, 5, 13, 7, 9}, "3/5/2026 1:07:09 PM"},
        {"en-GB", {2026, 3, 5}, "05/03/2026 00:00:00"},
        {"de-DE", {2026, 3, 5}, "05.03.2026 00:00:00"},
        {"ru-RU", {2026, 3, 5, 9, 0, 0}, "05.03.2026 9:00:00"},
        {"ja-JP", {2026, 3, 5}, "2026/03/05 0:00:00"},
    };
    for (const Case& c : cases) {
        const Culture& culture = Culture::Find(c.culture);
        EXPECT_EQ(culture.Format(c.at), c.text) << c.culture;
        EXPECT_EQ(culture.Parse(c.text), c.at) << c.culture;
    }
    // Compares addresses: an unknown name must give the invariant object itself, not an equal
    // copy.
    EXPECT_EQ(&Culture::Find("xx-YY"), &Culture::Invariant());
}

TEST(Clock, DatesAreReadWhicheverCultureWroteThem) {
    engine::Engine engine;
    Clock::SetCurrentCulture("de-DE");
    EXPECT_EQ(Clock::ParseDate("2026-12-24"), (DateTime{2026, 12, 24}));
    EXPECT_EQ(Clock::ParseDate("24.12.2026 00:00:00"), (DateTime{2026, 12, 24}));
    // 24 cannot be a month, so the text fails as a day-first date and another culture has to read
    // it.
    EXPECT_EQ(Clock::ParseDate("12/24/2026 12:00:00 AM"), (DateTime{2026, 12, 24})) << "written in en-US";
    Clock::SetCurrentCulture("en-GB");
    // This text is valid both ways, as 3 April or as 4 March, so only the order of attempts
    // decides.
    EXPECT_EQ(Clock::ParseDate("03/04/2026 00:00:00"), (DateTime{2026, 4, 3})) << "the current culture first";
    // Each must give an empty result: days that do not exist, an hour of 13 with AM, text left
    // over after a date, and a number too large for an integer.
    for (const char* bad : {"", "yesterday", "2026-02-30", "31.02.2026 00:00:00", "12/24/2026 13:00:00 AM",
                            "12/24/2026 00:00:00 trailing", "99999999999999999999/1/1"})
        EXPECT_FALSE(Clock::ParseDate(bad).has_value()) << bad;
    EXPECT_EQ(Clock::FormatInvariantDate({2026, 1, 2, 15, 0, 0}), "2026-01-02");
}

TEST(Clock, ATestClockHoldsUntilTheNextEngine) {
    {
        engine::Engine engine;
        Clock::SetNow({2030, 6, 1, 10, 30, 0});
        EXPECT_EQ(Clock::Now(), (DateTime{2030, 6, 1, 10, 30, 0}));
        EXPECT_EQ(Clock::Today(), (DateTime{2030, 6, 1}));
        Clock::SetNow({2030, 2, 30});
        EXPECT_EQ(Clock::Today(), (DateTime{2030, 6, 1})) << "an impossible date is refused";
    }
    engine::Engine next;
    EXPECT_TRUE(Clock::Now().Valid());
    EXPECT_NE(Clock::Today(), (DateTime{2030, 6, 1}));
}
