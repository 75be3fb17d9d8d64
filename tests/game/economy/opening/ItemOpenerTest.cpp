/*
 * Checks how a gift is chosen, how progress towards it is measured between level milestones, and
 * what taking it does. Each test builds its own Opener, which wires an ItemOpener to the fixture's
 * saves. The test then marks items as owned where needed and calls ClearLevel, which stores the
 * completed count before the opener reacts to it. The chosen item and the progress values are read
 * back from the opener.
 */
#include "tests/game/saving/GameSavesFixture.h"

#include "foundation/data/IntObject.h"
#include "game/economy/opening/ItemOpener.h"

using namespace gamesaves;
using Game::Scripts::Runtime::Items::ItemOpener;

namespace {

// The game's saves and an opener over them, made inside a test body (a case table builds several).
struct Opener : GameSavesFixture {
    // Declared before the opener, which is given a raw pointer to it, so it is destroyed after the
    // opener.
    std::unique_ptr<quorvel::Runtime::IntObject> completed =
        Make<quorvel::Runtime::IntObject>("CompletedLevels");
    std::unique_ptr<ItemOpener> opener = Make<ItemOpener>("ItemOpener");

    explicit Opener(std::vector<int> milestones = {3, 7, 12}, int weaponCount = 3, int skinCount = 3)
        : GameSavesFixture(weaponCount, skinCount) {
        opener->SetUp(completed.get(), items.get(), inventory.get(), nullptr, std::move(milestones));
        UseGameSaves();
        system->Initialize();
    }
    // Tests build this fixture as a plain object, and an empty body makes the class concrete.
    void TestBody() override {}
    void ClearLevel(int completedLevels) {
        completed->SetValue(completedLevels);
        opener->BeforeLevelCleared();
    }
};

struct MilestoneCase {
    std::vector<int> milestones;
    int completed;
    float last, progress;
};

TEST(ItemOpenerProgress, FollowsTheMilestoneAtOrAboveTheCompletedCount) {
    // Progress is the share of the span between two milestones, and last is the same share one
    // level earlier. For 5 in {3, 7, 12} that is (5 - 3) / 4 = 0.5 and (4 - 3) / 4 = 0.25. Past
    // the last milestone both are -1, and a lone milestone of 0 gives 0.
    const MilestoneCase cases[] = {
        {{3, 7, 12}, 1, 0.0f, 1.0f / 3.0f}, {{3, 7, 12}, 5, 0.25f, 0.5f},   {{3, 7, 12}, 7, 0.75f, 1.0f},
        {{3, 7, 12}, 13, -1.0f, -1.0f},     {{3, 7}, 3, 2.0f / 3.0f, 1.0f}, {{3, 7}, 4, 0.0f, 0.25f},
        {{3, 3}, 3, 2.0f / 3.0f, 1.0f},     {{0}, 0, 0.0f, 0.0f},
    };
    for (const MilestoneCase& c : cases) {
        SCOPED_TRACE("completed " + std::to_string(c.completed));
        Opener fixture(c.milestones);
        fixture.ClearLevel(c.completed);
        // A gift is chosen even past the last milestone, where there is no progress to show.
        EXPECT_TRUE(fixture.opener->HasItem());
        EXPECT_NEAR(fixture.opener->lastOpeningProgress, c.last, 1e-6);
        EXPECT_NEAR(fixture.opener->openingProgress, c.progress, 1e-6);
    }
}

TEST(ItemOpenerGift, WithEveryItemOwnedNoGiftIsChosenAndTheProgressStays) {
    Opener fixture;
    for (Items::Item* item : fixture.AllItems())
        item->opened = true;
    fixture.ClearLevel(5);
    EXPECT_FALSE(fixture.opener->HasItem());
    EXPECT_EQ(fixture.opener->openingProgress, ItemOpener::NO_PROGRESS);
}

TEST(ItemOpenerGift, AGiftStaysUntilItIsOwnedOrDeclined) {
    Opener fixture;
    fixture.ClearLevel(2);
    Items::Item* gift = fixture.opener->OpeningItem();
    ASSERT_NE(gift, nullptr);
    EXPECT_FALSE(gift->opened);
    // These levels reach milestone 3 and go on into the next span; reaching a milestone does not
    // by itself replace the gift.
    for (int level = 3; level < 6; ++level) {
        fixture.ClearLevel(level);
        EXPECT_EQ(fixture.opener->OpeningItem(), gift);
    }
    gift->opened = true; // bought in the store meanwhile
    fixture.ClearLevel(6);
    EXPECT_NE(fixture.opener->OpeningItem(), gift);
}

TEST(ItemOpenerGift, AfterTheFirstLevelTheGiftIsAWeaponWhileOneIsClosed) {
    Opener fixture;
    // One round could give a weapon by chance, so the draw is repeated. Clearing the gift each
    // time forces a new choice.
    for (int round = 0; round < 40; ++round) {
        fixture.opener->SetOpeningItem(nullptr);
        fixture.ClearLevel(1);
        EXPECT_NE(dynamic_cast<Items::Weapon*>(fixture.opener->OpeningItem()), nullptr);
    }
}

TEST(ItemOpenerGift, AfterTheFirstLevelWithNoClosedWeaponTheDrawnItemIsTheGift) {
    Opener fixture({3, 7, 12}, 1, 3); // the one weapon is owned from the start
    ASSERT_TRUE(fixture.weapons[0]->opened);
    fixture.ClearLevel(1);
    Items::Item* gift = fixture.opener->OpeningItem();
    ASSERT_NE(gift, nullptr);
    // The only weapon is owned, so the gift has to be a skin.
    EXPECT_NE(dynamic_cast<Items::Skin*>(gift), nullptr);
    EXPECT_FALSE(gift->opened);

    for (Items::Item* item : fixture.AllItems())
        item->opened = true;
    fixture.ClearLevel(1);
    EXPECT_FALSE(fixture.opener->HasItem());
}

TEST(ItemOpenerGift, TakingTheGiftOwnsEquipsForGoodForgetsItAndSaves) {
    Opener fixture;
    std::vector<std::pair<Items::Item*, bool>> requests;
    fixture.inventory->itemChangeRequested.Add(
        [&](Items::Item* item, bool temporary) { requests.emplace_back(item, temporary); });
    fixture.ClearLevel(3);
    Items::Item* gift = fixture.opener->OpeningItem();
    ASSERT_NE(gift, nullptr);
    fixture.opener->OpenItem();
    EXPECT_TRUE(gift->opened);
    ASSERT_EQ(requests.size(), 1u);
    // False marks the request as lasting, not temporary.
    EXPECT_EQ(requests[0], std::make_pair(gift, false));
    EXPECT_FALSE(fixture.opener->HasItem());
    EXPECT_TRUE(std::filesystem::exists(fixture.FileOf(*fixture.items)));
}

} // namespace
