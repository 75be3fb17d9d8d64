/*
 * Checks the upgrade rows, the saving of stat levels, the arithmetic of stat modifiers and the
 * multipliers that follow the stats. The screen tests start a GameRun on the fixture's data
 * folder, tap objects by path, and read rows, coins and stat assets back. A second GameRun on the
 * same folder stands for the next launch. The modifier test needs no screen and works on a bare
 * Characters::Stat.
 */
#include "tests/game/economy/store/ShopFixture.h"

#include "engine/ui/Text.h"
#include "foundation/stats/Stat.h"
#include "game/economy/stats/Stat.h"
#include "game/ui/stats/StatUI.h"
#include "game/ui/stats/StatsUpgradePanel.h"

using namespace shoptest;
using Game::Scripts::Runtime::Characters::Stats::Stat;
using Game::Scripts::Runtime::UI::StatsUpgradePanel;
using Game::Scripts::Runtime::UI::Stats::StatUI;

namespace {

class Upgrades : public ShopFixture {
protected:
    static StatUI& Row(const char* name) {
        return GameRun::Get<StatUI>(std::string("Menus/Upgrades/Row") + name);
    }
};

TEST_F(Upgrades, NoVideoOfferBeforeTheFirstUpgradeThenOneForEveryUnaffordableRow) {
    GameRun run(data);
    run.Tap("Bar/OpenUpgrades");
    run.Coins().SetValue(150); // Health costs 150 at level 1, the others more
    EXPECT_FALSE(Row("Health").Blocked()) << "exactly enough";
    EXPECT_FALSE(Row("Health").AdActive());
    // Damage costs more than 150, yet it is only blocked: no upgrade has been bought, so no video
    // is offered.
    EXPECT_TRUE(Row("Damage").Blocked());
    EXPECT_FALSE(Row("Damage").AdActive());

    run.Tap("Menus/Upgrades/RowHealth/Buy");
    EXPECT_EQ(run.Asset<Stat>("stats/Health").Level(), 2);
    EXPECT_EQ(run.Coins().Value(), 0);
    // The purchase spent all 150 coins and was also the first upgrade, so Damage turns from
    // blocked to a video offer, and Video takes the place of Buy.
    EXPECT_TRUE(Row("Damage").AdActive());
    EXPECT_FALSE(Row("Damage").Blocked());
    EXPECT_TRUE(GameRun::At("Menus/Upgrades/RowDamage/Video").ActiveSelf());
    EXPECT_FALSE(GameRun::At("Menus/Upgrades/RowDamage/Buy").ActiveSelf());
    EXPECT_EQ(GameRun::Get<engine::ui::Text>("Menus/Upgrades/RowHealth/Level").GetText(), "Level 2");
}

TEST_F(Upgrades, AVideoUpgradeNeverChargesAndEveryUpgradeIsSavedAtOnce) {
    {
        GameRun run(data);
        run.Tap("Bar/OpenUpgrades");
        run.Coins().SetValue(150);
        run.Tap("Menus/Upgrades/RowHealth/Buy"); // paid
        // Five coins cannot pay for Damage, which keeps its Video button showing. The wait that
        // follows gives a video time to load.
        run.Coins().SetValue(5);
        run.Seconds(0.2f);
        run.Tap("Menus/Upgrades/RowDamage/Video");
        // The player earns coins while the video plays: the level stays free.
        run.Coins().SetValue(5000);
        run.Seconds(1.0f);
        EXPECT_EQ(run.Asset<Stat>("stats/Damage").Level(), 2);
        EXPECT_EQ(run.Coins().Value(), 5000);
    }
    // The first run has gone out of scope, so these levels can only come from the data folder.
    // Armor, never upgraded, stays at 1.
    GameRun next(data);
    EXPECT_EQ(next.Asset<Stat>("stats/Health").Level(), 2);
    EXPECT_EQ(next.Asset<Stat>("stats/Damage").Level(), 2);
    EXPECT_EQ(next.Asset<Stat>("stats/Armor").Level(), 1);
}

TEST(ModifiedStatTest, OrdersFlatThenSummedThenMultipliedPercents) {
    using ::Characters::StatModifier;
    ::Characters::Stat stat(10);
    std::vector<float> seen;
    stat.onValueChanged.Add([&](float v) { seen.push_back(v); });
    // The modifiers are added out of order on purpose. The result is (10 + 5) * (1 + 0.1 + 0.2) *
    // (1 + 0.5) = 29.25, whatever the order of adding.
    stat.AddModifier({0.5f, StatModifier::Type::PercentMult});
    stat.AddModifier({0.1f, StatModifier::Type::PercentAdd});
    stat.AddModifier({5, StatModifier::Type::Flat});
    stat.AddModifier({0.2f, StatModifier::Type::PercentAdd});
    EXPECT_FLOAT_EQ(stat.Value(), 29.25f);
    EXPECT_FLOAT_EQ(seen.back(), 29.25f);
    // No modifier was given a source, so an arbitrary address matches none and nothing is removed.
    EXPECT_FALSE(stat.RemoveAllModifiersFromSource(&seen));
    // Two runs of percentages split by a flat modifier are two sums.
    ::Characters::Stat split(10, {{0.1f, StatModifier::Type::PercentAdd, 1},
                                  {5, StatModifier::Type::Flat, 2},
                                  {0.1f, StatModifier::Type::PercentAdd, 3}});
    // The explicit orders 1, 2, 3 keep the percentages apart: 10 * 1.1 = 11, plus 5 is 16, times
    // 1.1 is 17.6.
    EXPECT_FLOAT_EQ(split.Value(), (10 * 1.1f + 5) * 1.1f);
    // Writing the base directly must show in the next Value: (0 * 1.1 + 5) * 1.1 = 5.5.
    split.baseValue = 0;
    EXPECT_FLOAT_EQ(split.Value(), 5.5f);
}

} // namespace

#include "foundation/data/FloatObject.h"

namespace {

TEST_F(Upgrades, TheDamageAndHealthStatsDriveTheirMultipliers) {
    GameRun run(data);
    run.db->InstallSceneLoading();
    engine::SceneManager::LoadScene("scenes/Start.scene.json", engine::LoadSceneMode::Additive);
    run.Frames(1);
    auto& damage = run.Asset<quorvel::Runtime::FloatObject>("data/DamageMultiplier");
    auto& health = run.Asset<quorvel::Runtime::FloatObject>("data/HealthMultiplier");
    EXPECT_FLOAT_EQ(damage.Value(), 1.0f);
    // Levels are set without a purchase; the change of level alone has to move the multipliers.
    run.Asset<Stat>("stats/Damage").SetLevel(3);
    run.Asset<Stat>("stats/Health").SetLevel(2);
    EXPECT_FLOAT_EQ(damage.Value(), 1.3f);
    EXPECT_FLOAT_EQ(health.Value(), 1.2f);
}

} // namespace
