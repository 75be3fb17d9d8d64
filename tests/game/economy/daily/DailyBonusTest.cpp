// The daily bonus over the shipped schedule and saves: which day pays what, what the clock and
// the culture may do to it, and the screen that pays it.
#include "tests/game/economy/MetaScreenRun.h"

#include "engine/ui/Text.h"
#include "foundation/data/StringObject.h"
#include "game/economy/daily/DailyBonusManager.h"
#include "game/economy/daily/DailyBounsMenu.h"

using namespace metatest;
using engine::Clock;
using engine::DateTime;

namespace {

// Starts the daily bonus screen on chosen dates and checks the day picked, the amount paid and
// what the next start remembers. Launch sets the clock, the culture and the two saved dates before
// the screen exists, because the manager decides from them whether a bonus is due. Passing no
// dates leaves the saved ones in place, so a second launch over the same data folder sees what the
// first one stored.
const DateTime TODAY{2026, 12, 25, 15, 30, 0};
const char* SCREEN = "ui/daily/DailyBonus";
const char* MENU = "Menus/DailyBonus";

class DailyBonus : public MetaScreenFixture {
protected:
    DailyBonus() : MetaScreenFixture("daily") {}

    // A launch of the game on the given day with the two saved date texts (null: as saved).
    std::unique_ptr<ScreenRun> Launch(DateTime now, const char* install = nullptr,
                                      const char* last = nullptr) {
        // The date pointers are used while ScreenRun is being constructed, so callers may pass
        // c_str() of a temporary that lives to the end of the call.
        return std::make_unique<ScreenRun>(data, SCREEN, "DailyBonusScreen", [=](ScreenRun& run) {
            Clock::SetNow(now);
            Clock::SetCurrentCulture("en-US");
            if (install) Install(run).SetValue(install);
            if (last) Last(run).SetValue(last);
        });
    }
    static quorvel::Runtime::StringObject& Install(ScreenRun& run) {
        return run.Asset<quorvel::Runtime::StringObject>("data/InstallDate");
    }
    static quorvel::Runtime::StringObject& Last(ScreenRun& run) {
        return run.Asset<quorvel::Runtime::StringObject>("data/LastDailyDate");
    }
    static DailyBonusManager& Bonus(ScreenRun& run) {
        return run.Asset<DailyBonusManager>("daily/DailyBonus");
    }
    // Day(-1) is "2026-12-24" and Day(0) is "2026-12-25", the form in which the game stores dates.
    static std::string Day(int offset) { return Clock::FormatInvariantDate(TODAY.AddDays(offset)); }
};

// The day is the number of days since installation, provided it lies from 1 to 7 and the last
// claim is before today. Installed on the 22nd and claimed on the 24th gives day 3 on the 25th;
// eight days after installation there is nothing more to pay.
TEST_F(DailyBonus, TheDayAfterInstallationPicksTheEntryOfThatDay) {
    struct Case {
        const char* name;
        std::string install, last;
        int day; // 0: no bonus
    } cases[] = {
        {"first start", "", "", 0},
        {"installed yesterday, never claimed", Day(-1), Day(-1), 1},
        {"installed 3 days ago, claimed yesterday", Day(-3), Day(-1), 3},
        {"installed 5 days ago, never claimed: days 1 to 4 are lost", Day(-5), Day(-5), 5},
        {"claimed today", Day(-2), Day(0), 0},
        {"last day of the schedule", Day(-7), Day(-1), 7},
        {"the schedule is over", Day(-8), Day(-1), 0},
        {"the clock was set back before the last claim", Day(-5), Day(2), 0},
        {"the clock was set back before installation", Day(3), Day(3), 0},
        {"an unreadable installation date restarts the schedule", "soon", Day(-1), 0},
    };
    for (const Case& c : cases) {
        auto run = Launch(TODAY, c.install.c_str(), c.last.c_str());
        DailyBonusManager& bonus = Bonus(*run);
        EXPECT_EQ(bonus.RewardAvailable(), c.day != 0) << c.name;
        EXPECT_EQ(bonus.DaysPassed(), c.day) << c.name;
        EXPECT_EQ(run->Shown(MENU), c.day != 0) << c.name;
        if (c.day) {
            // The zero in front lets the day number serve as the index: day 3 pays 200, and 400
            // when multiplied.
            const int amounts[] = {0, 100, 150, 200, 250, 300, 400, 500};
            EXPECT_EQ(bonus.RewardAmount(), amounts[c.day]) << c.name;
            EXPECT_EQ(bonus.MultipliedRewardAmount(), 2 * amounts[c.day]) << c.name;
            EXPECT_EQ(run->Get<engine::ui::Text>(std::string(MENU) + "/Panel/Amount").GetText(),
                      std::to_string(amounts[c.day]));
        }
        // Holds for the unreadable text "soon" as well: it has been replaced by a proper date.
        EXPECT_TRUE(Clock::ParseDate(Install(*run).Value())) << c.name << ": stored readable";
    }
}

TEST_F(DailyBonus, FirstStartStoresTodayInTheInvariantForm) {
    auto run = Launch(TODAY, "", "");
    // The clock stands at 15:30, but only the date is stored.
    EXPECT_EQ(Install(*run).Value(), "2026-12-25");
    EXPECT_EQ(Last(*run).Value(), "2026-12-25");
}

TEST_F(DailyBonus, MultipliedAmountsAreTruncated) {
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ((DailyReward{100, 2.5f}.multAmount()), 250);
    // 99 times 1.5 is 148.5 and loses its fraction toward zero, so the negative amount gives -148,
    // not -149. A product too large for an int stops at INT32_MAX.
    EXPECT_EQ((DailyReward{99, 1.5f}.multAmount()), 148);
    EXPECT_EQ((DailyReward{-99, 1.5f}.multAmount()), -148);
    EXPECT_EQ((DailyReward{1000, 1e30f}.multAmount()), INT32_MAX);
}

TEST_F(DailyBonus, DatesWrittenByEitherCultureAreRead) {
    // The day is 22, which cannot be a month, so each text has just one valid reading. From the
    // 22nd to the 25th makes three days, and the date is stored again in the invariant form.
    struct Case {
        const char* culture; // the device's culture now
        const char* install; // written under the other one
    } cases[] = {{"de-DE", "12/22/2026 12:00:00 AM"}, {"en-US", "22.12.2026 00:00:00"}};
    for (const Case& c : cases) {
        // Built directly because Launch always sets the culture to en-US.
        auto run = std::make_unique<ScreenRun>(data, SCREEN, "DailyBonusScreen", [&](ScreenRun& r) {
            Clock::SetNow(TODAY);
            Clock::SetCurrentCulture(c.culture);
            Install(r).SetValue(c.install);
            Last(r).SetValue(c.install);
        });
        EXPECT_EQ(Bonus(*run).DaysPassed(), 3) << c.culture;
        EXPECT_EQ(Install(*run).Value(), "2026-12-22") << c.culture;
    }
}

TEST_F(DailyBonus, TakingPaysOnceAndTheNextLaunchRemembersIt) {
    {
        auto run = Launch(TODAY, Day(-2).c_str(), Day(-2).c_str());
        run->Coins().SetValue(10);
        ASSERT_TRUE(run->Shown(MENU));
        run->Tap(std::string(MENU) + "/Take");
        // Two days after installation the bonus is 150, added to the 10 coins already there.
        EXPECT_EQ(run->Coins().Value(), 160);
        EXPECT_FALSE(run->Shown(MENU));
        EXPECT_TRUE(log.Contains("Press"));
        // Calls the button's handler directly, since the closed menu can no longer be tapped; a
        // second claim must add nothing.
        run->Get<UI::DailyBounsMenu>(MENU).ReguralButtonCallback();
        EXPECT_EQ(run->Coins().Value(), 160) << "nothing left to take today";
    }
    auto next = Launch(TODAY); // saved at once: no autosave ran
    EXPECT_EQ(next->Coins().Value(), 160);
    EXPECT_FALSE(next->Shown(MENU));
}

TEST_F(DailyBonus, TheVideoPaysTheMultipliedAmount) {
    auto run = Launch(TODAY, Day(-1).c_str(), Day(-1).c_str());
    run->Coins().SetValue(0);
    // 12 frames pass before the tap, so that a video is ready when the button asks for one.
    run->Seconds(0.2f); // a video has loaded
    run->Tap(std::string(MENU) + "/Multiply");
    run->Seconds(1.0f);
    // Day 1 pays 100, doubled by the video.
    EXPECT_EQ(run->Coins().Value(), 200);
    EXPECT_FALSE(run->Shown(MENU));
}

TEST_F(DailyBonus, MovingTheClockBackAndForthGivesOneClaimPerDay) {
    const int install = -3;
    int claims = 0;
    // Claim today, then set the clock back a day, forward again, back two days, forward again.
    for (int offset : {0, -1, 0, -2, 0, 1}) {
        // The dates are written only before the first claim. Later launches pass null, so the
        // claim saved by an earlier one decides.
        auto run = Launch(TODAY.AddDays(offset), claims ? nullptr : Day(install).c_str(),
                          claims ? nullptr : Day(install).c_str());
        if (run->Shown(MENU)) {
            run->Tap(std::string(MENU) + "/Take");
            ++claims;
        }
    }
    EXPECT_EQ(claims, 2) << "today and tomorrow";
}

} // namespace

namespace {

// The screen of day 3, drawn offscreen; with QUORVEL_WRITE_SCREENSHOTS set it is written to
// docs/screenshots.
TEST_F(DailyBonus, Picture) {
    auto run = Launch(TODAY, Day(-3).c_str(), Day(-1).c_str());
    ScreenCamera camera;
    std::string why;
    if (!camera.Open(*run, why)) GTEST_SKIP() << why;
    // 18 frames, which also let the layout follow the 540x960 size set by the camera.
    run->Seconds(0.3f);
    engine::Image picture = camera.Shoot("daily-bonus.png");
    // Samples (270, 800), which is 320 pixels below the middle of the picture.
    const auto take = picture.Pixel(270, 960 / 2 + 640 / 2);
    EXPECT_GT(take.r, 150) << "the grey take button";
}

} // namespace
