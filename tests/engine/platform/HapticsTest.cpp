/*
 * Checks what the static Haptics keeps of each play (the pattern, the frame and a running count),
 * what it logs, and how the on/off switch silences both. Each test builds an Engine first, because
 * a new engine starts with the switch on and nothing recorded, which keeps the tests apart.
 */
#include "engine/platform/Haptics.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(HapticsTest, PlaysAreLoggedAtDebugLevelAndRecordedInOrder) {
    Engine engine;
    LogCapture log;
    engine.Frame(0.01f);
    Haptics::Play(HapticPattern::Success);
    // One frame between the two plays makes their recorded frame numbers differ by exactly one.
    engine.Frame(0.01f);
    Haptics::LightImpact();
    ASSERT_EQ(Haptics::Played().size(), 2u);
    EXPECT_EQ(Haptics::Played()[0].pattern, HapticPattern::Success);
    EXPECT_EQ(Haptics::Played()[1].pattern, HapticPattern::LightImpact);
    EXPECT_EQ(Haptics::Played()[1].frame, Haptics::Played()[0].frame + 1);
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "Haptics: Success"));
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "Haptics: LightImpact"));
    EXPECT_EQ(log.Count(LogLevel::Info) + log.Count(LogLevel::Warning), 0u);

    // The cast makes a value that is none of the enum's patterns. It must log an error and leave
    // the count at 2.
    Haptics::Play(static_cast<HapticPattern>(42));
    EXPECT_EQ(Haptics::PlayedCount(), 2u) << "a pattern the device does not know plays nothing";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Haptics: unknown pattern 42"));
}

TEST(HapticsTest, TheSwitchSilencesEverythingAndEachEngineStartsWithItOn) {
    {
        Engine engine;
        LogCapture log;
        EXPECT_TRUE(Haptics::Active());
        Haptics::SetActive(false);
        Haptics::Play(HapticPattern::HeavyImpact);
        Haptics::LightImpact();
        EXPECT_EQ(Haptics::PlayedCount(), 0u);
        // While switched off, a play leaves no log line either, not even at debug level.
        EXPECT_TRUE(log.Lines().empty());
        Haptics::SetActive(true);
        Haptics::Play(HapticPattern::Failure);
        EXPECT_EQ(Haptics::PlayedCount(), 1u);
        // Left off when this engine ends, so the check on the next one can pass only if the switch
        // is reset.
        Haptics::SetActive(false);
    }
    Engine next;
    EXPECT_TRUE(Haptics::Active());
    EXPECT_EQ(Haptics::PlayedCount(), 0u);
}

TEST(HapticsTest, TheRecordIsBoundedButTheCountGoesOn) {
    Engine engine;
    LogCapture log;
    for (size_t i = 0; i < Haptics::RECORD_LIMIT + 10; ++i)
        Haptics::LightImpact();
    // The list stops growing at the limit, while the count still includes the 10 plays beyond it.
    EXPECT_EQ(Haptics::Played().size(), Haptics::RECORD_LIMIT);
    EXPECT_EQ(Haptics::PlayedCount(), Haptics::RECORD_LIMIT + 10);
    Haptics::ClearRecord();
    EXPECT_TRUE(Haptics::Played().empty());
}
