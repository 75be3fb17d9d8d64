// The try-it offer over the shipped items and the store's notifications: who gets an offer,
// how often, and what accepting it does to the inventory.
#include "tests/game/economy/MetaScreenRun.h"

#include "engine/ui/Image.h"
#include "foundation/events/EventObject.h"
#include "game/economy/items/Skin.h"
#include "game/economy/store/StoreController.h"
#include "game/economy/trial/TempItemManager.h"
#include "game/economy/trial/TempItemMenu.h"

using namespace metatest;
using Game::Scripts::Runtime::Observers::TempItemManager;
using Game::Scripts::Runtime::Store::StoreController;

namespace {

const char* MENU = "Menus/TryItem";

class TryItem : public MetaScreenFixture {
protected:
    // The asset is reached through run, so the screen must be built before Manager() is called.
    // Init runs here, ahead of the test body, so that the manager is set up before a test raises a
    // store or level event.
    TryItem() : MetaScreenFixture("tryitem") {
        run = std::make_unique<ScreenRun>(data, "ui/trial/TryItem", "TryItemScreen");
        Manager().Init();
    }
    ~TryItem() override {
        // Destroy has to come before the reset, because Manager() dereferences run to find the
        // asset.
        Manager().Destroy();
        run.reset();
    }
    TempItemManager& Manager() { return run->Asset<TempItemManager>("trial/TempItemManager"); }
    quorvel::Runtime::IntObject& Level() {
        return run->Asset<quorvel::Runtime::IntObject>("data/LevelNumber");
    }
    // A level starts at this number, after the given visit to the store.
    bool OfferAt(int level, bool visit = true, bool interact = false) {
        // Setup opens a new level before the visit is raised, so a visit made for an earlier level
        // does not count for this one.
        Manager().Setup();
        Level().SetValue(level);
        if (visit) {
            StoreController::shopOpened.Invoke();
            if (interact) StoreController::shopInteracted.Invoke();
            StoreController::shopClosed.Invoke();
        }
        run->Asset<quorvel::Runtime::EventObject<>>("events/LevelStarted").Invoke();
        // The menu is looked at one frame after the level starts, once the screen has had a chance
        // to react.
        run->Frames(1);
        return run->Shown(MENU);
    }
    std::unique_ptr<ScreenRun> run;
};

TEST_F(TryItem, AStoreVisitWithoutInteractionEarnsAnOfferEveryOtherLevel) {
    EXPECT_TRUE(OfferAt(2));
    // Closing the menu keeps this offer from being mistaken for one at level 3, since OfferAt
    // reports whether the menu is shown.
    run->Get<UI::TempItemMenu>(MENU).Close();
    EXPECT_FALSE(OfferAt(3)) << "the level after an offer";
    EXPECT_TRUE(OfferAt(4));
    run->Get<UI::TempItemMenu>(MENU).Close();
    // Level 6 is two after the offer at 4, so the spacing alone would allow one; the missing visit
    // is what refuses it.
    EXPECT_FALSE(OfferAt(6, false)) << "no store visit since this level set up";
}

// Level 2 after a plain visit earns an offer in the test above, and each case departs from that in
// one respect.
TEST_F(TryItem, NoOfferWhen) {
    struct Case {
        const char* name;
        int level;
        bool interact;
        bool allOwned;
    } cases[] = {
        {"something was bought or equipped in the store", 2, true, false},
        {"below the first level that offers", 1, false, false},
        {"nothing is left closed", 2, false, true},
    };
    for (const Case& c : cases) {
        // The flag is written in both directions for each case, so the items start from a known
        // state whatever the case before left.
        for (auto& item : run->Asset<Saving::ItemsSave>("saving/ItemsSave").Items())
            item->opened = c.allOwned;
        EXPECT_FALSE(OfferAt(c.level, true, c.interact)) << c.name;
        EXPECT_EQ(run->Get<UI::TempItemMenu>(MENU).Offered(), nullptr) << c.name;
    }
}

TEST_F(TryItem, TheVideoLendsTheItemForALevelWithoutGivingIt) {
    auto& inventory = run->Asset<Saving::InventorySave>("saving/InventorySave");
    Items::Item* lent = nullptr;
    bool temporary = false;
    inventory.itemChangeRequested.Add([&](Items::Item* item, bool t) {
        lent = item;
        temporary = t;
    });
    // Kept as plain addresses, since the test asks only whether the same objects are still
    // equipped after the loan.
    void* weapon = inventory.CurrentWeapon();
    void* skin = inventory.CurrentSkin();
    ASSERT_TRUE(OfferAt(2));
    Items::Item* offered = run->Get<UI::TempItemMenu>(MENU).Offered();
    ASSERT_NE(offered, nullptr);
    EXPECT_FALSE(offered->opened);
    EXPECT_EQ(run->Get<ui::Image>(std::string(MENU) + "/Panel/Item").GetSprite(), offered->GetIcon());
    run->Seconds(0.2f); // a video has loaded
    run->Tap(std::string(MENU) + "/Try");
    // One second covers the video, the lending and the closing of the menu, which the checks below
    // rely on.
    run->Seconds(1.0f);
    EXPECT_EQ(lent, offered);
    EXPECT_TRUE(temporary);
    EXPECT_FALSE(offered->opened) << "tried, not owned";
    EXPECT_EQ(static_cast<void*>(inventory.CurrentWeapon()), weapon);
    EXPECT_EQ(static_cast<void*>(inventory.CurrentSkin()), skin);
    EXPECT_FALSE(run->Shown(MENU));
}

} // namespace
