// The shipped chests screen over the shipped chests, items and saves, tapped as a player taps:
// keys spent one per chest, the best prize kept out of reach in the first batch, more keys for
// a video, and a way out whatever the keys and chests.
#include "tests/game/economy/MetaScreenRun.h"

#include "engine/ui/Image.h"
#include "foundation/data/StringObject.h"
#include "game/economy/chests/ChestController.h"
#include "game/economy/chests/ChestItem.h"
#include "game/economy/chests/ChestsABTester.h"
#include "game/economy/items/Skin.h"
#include "game/economy/store/CurrencyButtons.h"

using namespace metatest;
using Game::LumoraStore::Chest::ChestController;
using Game::LumoraStore::Chest::ChestItem;
using Game::LumoraStore::Chest::ChestStoreItem;

namespace {

// Plays the shipped chests screen through queued pointer taps and checks keys, coins, prizes and
// the buttons that appear. Launch writes the key count, variant and owned items into the data
// assets before the screen prefab exists, then waits out the reveal; tests take the controller
// from the run, choose a chest with Locked and open it with TapChest. The run owns the engine, so
// controller and chest references last no longer than it does. Launches within one test share a
// data folder, which is how saved progress passes from one to the next.
const char* MENU = "Menus/Chests";

class Chests : public MetaScreenFixture {
protected:
    Chests() : MetaScreenFixture("chests") {}

    std::unique_ptr<ScreenRun> Launch(int keys, const std::string& variant = "", bool allItemsOwned = false) {
        // The callback may capture by reference because ScreenRun calls it inside its constructor
        // and does not keep it. It runs after the saves are loaded, so these values replace the
        // saved ones.
        auto run = std::make_unique<ScreenRun>(data, "ui/chests/Chests", "ChestsScreen", [&](ScreenRun& r) {
            Keys(r).SetValue(keys);
            r.Asset<quorvel::Runtime::StringObject>("data/KeysProgressionMode").SetValue(variant);
            // With each item marked as opened, no closed item is left for an item chest to offer.
            if (allItemsOwned)
                for (auto& item : r.Asset<Saving::ItemsSave>("saving/ItemsSave").Items())
                    item->opened = true;
        });
        // At 60 frames a second this is 72 frames.
        run->Seconds(1.2f); // every chest revealed
        return run;
    }
    static quorvel::Runtime::IntObject& Keys(ScreenRun& run) {
        return run.Asset<quorvel::Runtime::IntObject>("data/Keys");
    }
    static ChestController& Controller(ScreenRun& run) { return run.Get<ChestController>(MENU); }
    // The chest's place on screen, then a tap there.
    static void TapChest(ScreenRun& run, ChestItem& chest) {
        run.Frames(1); // the grid has placed it
        Vector3 c[4];
        chest.GetComponent<ui::RectTransform>()->GetWorldCorners(c);
        // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (100, 200) and
        // (300, 400) give (200, 300).
        const auto samples = InputState::Tap({(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f});
        InputState::QueuePointer(samples);
        // One frame for each queued sample and one more for the result to take effect.
        run.Frames(static_cast<int>(samples.size()) + 1);
    }
    // Closed chests in the controller's order, leaving out null entries and the one given. The
    // list is built anew on each call, so front() gives the next closed chest after every opening,
    // but it needs at least one to be left.
    static std::vector<ChestItem*> Locked(ChestController& controller, ChestItem* except = nullptr) {
        std::vector<ChestItem*> out;
        for (auto& c : controller.Chests())
            if (c.Get() && c->IsLocked() && c.Get() != except) out.push_back(c.Get());
        return out;
    }
    static int Opened(ChestController& controller) {
        int n = 0;
        for (auto& c : controller.Chests())
            n += c.Get() && !c->IsLocked();
        return n;
    }
};

TEST_F(Chests, FewerThanThreeKeysCloseTheScreenAtOnce) {
    // Each run is a temporary that ends with its statement, so the first engine is gone before the
    // second starts. Three keys are the least that keep the screen open.
    EXPECT_FALSE(Launch(2)->Shown(MENU));
    EXPECT_TRUE(Launch(3)->Shown(MENU));
}

TEST_F(Chests, ThreeKeysOpenThreeChestsThenAVideoOffersTheFirstStep) {
    std::unique_ptr<ScreenRun> run = Launch(3);
    ChestController& controller = Controller(*run);
    ASSERT_EQ(controller.Chests().size(), 9u);
    int itemChests = 0;
    for (auto& c : controller.Chests())
        itemChests += dynamic_cast<ChestStoreItem*>(c.Get()) != nullptr;
    EXPECT_EQ(itemChests, 1);
    ASSERT_NE(controller.BestAward(), nullptr);
    EXPECT_EQ(controller.BestAward()->Cost(), 1000) << "the item chest is the best prize";
    EXPECT_TRUE(run->Shown(std::string(MENU) + "/BestPrize/Award"));
    EXPECT_NE(run->Get<ui::Image>(std::string(MENU) + "/BestPrize/Award").GetSprite(), nullptr);
    EXPECT_FALSE(log.Contains(LogLevel::Error, "Item Chest(Clone) doesn't contain sprite"));

    // Starting from zero lets the final balance be compared directly with the sum of the opened
    // chests.
    run->Coins().SetValue(0);
    int paid = 0;
    for (int i = 0; i < 3; ++i) {
        // Leaving out the best prize avoids the swap, so the chest that is tapped is the one that
        // opens.
        ChestItem* chest = Locked(controller, controller.BestAward()).front();
        paid += chest->Cost();
        TapChest(*run, *chest);
        EXPECT_FALSE(chest->IsLocked());
    }
    EXPECT_EQ(Opened(controller), 3);
    EXPECT_EQ(Keys(*run).Value(), 0);
    EXPECT_EQ(run->Coins().Value(), paid);
    // Six chests are still closed, so the screen offers more keys and holds back the next button.
    EXPECT_TRUE(run->Shown(std::string(MENU) + "/MoreKeys"));
    EXPECT_FALSE(run->Shown(std::string(MENU) + "/Next"));
    EXPECT_EQ(run->Get<Store::AddKeysButton>(std::string(MENU) + "/MoreKeys").KeysCount(), 3);
    TapChest(*run, *Locked(controller).front());
    EXPECT_EQ(Opened(controller), 3) << "no key, no chest";
    // The refusal button comes with a delay; 3.5 seconds are 210 frames.
    run->Seconds(3.5f);
    EXPECT_TRUE(run->Shown(std::string(MENU) + "/NoThanks"));

    // The next launch has the coins: they were saved as each chest opened.
    run.reset();
    // Launch sets the keys but not the coins, so the balance read here can only come from the save
    // folder.
    auto next = Launch(0);
    EXPECT_EQ(next->Coins().Value(), paid);
}

TEST_F(Chests, TheBestPrizeMovesAwayInTheFirstBatchAndOpensInTheSecond) {
    auto run = Launch(3);
    ChestController& controller = Controller(*run);
    ChestItem& best = *controller.BestAward();
    ChestItem& firstOther = *Locked(controller, &best).front();
    // Both places are noted before the tap, because the swap exchanges them.
    const int bestPlace = best.transform().GetSiblingIndex(),
              otherPlace = firstOther.transform().GetSiblingIndex();
    // The tap lands where the best prize lies, but the two chests trade places and the other one
    // opens. One key is spent all the same, leaving 2 of 3.
    TapChest(*run, best);
    EXPECT_TRUE(log.Contains("Items swap!"));
    EXPECT_TRUE(best.IsLocked());
    EXPECT_FALSE(firstOther.IsLocked()) << "the chest that took its place opened";
    EXPECT_EQ(best.transform().GetSiblingIndex(), otherPlace);
    EXPECT_EQ(firstOther.transform().GetSiblingIndex(), bestPlace);
    EXPECT_EQ(Keys(*run).Value(), 2);

    // Two more ordinary chests use up the remaining keys, which ends the first batch and brings up
    // the video offer.
    TapChest(*run, *Locked(controller, &best).front());
    TapChest(*run, *Locked(controller, &best).front());
    ASSERT_TRUE(run->Shown(std::string(MENU) + "/MoreKeys"));
    run->Get<Store::AddKeysButton>(std::string(MENU) + "/MoreKeys").OnClicked(); // the video was watched
    EXPECT_EQ(controller.Iteration(), 2);
    // No keys were left, so the 3 held now are exactly the offer of the first step.
    EXPECT_EQ(Keys(*run).Value(), 3);
    EXPECT_FALSE(run->Shown(std::string(MENU) + "/MoreKeys"));

    auto* item = static_cast<ChestStoreItem&>(best).Offered();
    ASSERT_NE(item, nullptr);
    // TapChest reads the corners again, so it follows the chest to its new place. In the second
    // batch the prize opens without a swap.
    TapChest(*run, best);
    EXPECT_FALSE(best.IsLocked());
    EXPECT_TRUE(item->opened);
    auto& inventory = run->Asset<Saving::InventorySave>("saving/InventorySave");
    // The prize may be a weapon or a skin, so a match in either slot will do. The pointers are
    // compared purely as addresses.
    EXPECT_TRUE(static_cast<void*>(inventory.CurrentWeapon()) == static_cast<void*>(item) ||
                static_cast<void*>(inventory.CurrentSkin()) == static_cast<void*>(item))
        << "equipped at once";
}

TEST_F(Chests, WhenNothingIsClosedEveryChestHoldsCoins) {
    auto run = Launch(3, "", true);
    ChestController& controller = Controller(*run);
    ASSERT_EQ(controller.Chests().size(), 9u);
    int highest = 0;
    for (auto& c : controller.Chests()) {
        EXPECT_EQ(dynamic_cast<ChestStoreItem*>(c.Get()), nullptr);
        highest = std::max(highest, c->Cost());
    }
    EXPECT_EQ(controller.BestAward()->Cost(), highest);
    // Walks the chests in order and returns at the first match: for costs 50, 200, 200 that is the
    // second chest. The cast on the final null gives both returns the same type, which a lambda
    // without a declared return type needs.
    EXPECT_EQ(controller.BestAward(), [&] {
        for (auto& c : controller.Chests())
            if (c->Cost() == highest) return c.Get();
        return static_cast<ChestItem*>(nullptr);
    }()) << "the first of the highest";
}

struct ExitCase {
    // Becomes the suffix of the test name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    int keys;
    bool bestLast; // tap the best prize after every other chest, in the first batch
    // Nine chests cost nine keys, so 12 keys leave 3.
    int keysLeft;
};

class ChestsExit : public Chests, public ::testing::WithParamInterface<ExitCase> {};

// The screen can always be left: once every chest is open the next button shows, whatever the
// keys, and the best prize opens itself when no other chest is left to swap with.
TEST_P(ChestsExit, AllChestsOpenShowsOnlyNext) {
    const ExitCase& c = GetParam();
    auto run = Launch(c.keys);
    ChestController& controller = Controller(*run);
    ChestItem* best = controller.BestAward();
    // Every turn opens one chest. If the front one is the best prize, the swap opens another in
    // its stead, so the loop still ends after nine taps, or after eight when the best prize is
    // kept for last.
    while (!Locked(controller, c.bestLast ? best : nullptr).empty())
        TapChest(*run, *Locked(controller, c.bestLast ? best : nullptr).front());
    if (c.bestLast) TapChest(*run, *best);
    EXPECT_TRUE(controller.IsAllChestOpened());
    // Still the first batch: the chests were all opened without the help of a video.
    EXPECT_EQ(controller.Iteration(), 1);
    EXPECT_EQ(Keys(*run).Value(), c.keysLeft);
    EXPECT_TRUE(run->Shown(std::string(MENU) + "/Next"));
    EXPECT_FALSE(run->Shown(std::string(MENU) + "/MoreKeys"));
    EXPECT_FALSE(run->Shown(std::string(MENU) + "/NoThanks"));
    run->Tap(std::string(MENU) + "/Next");
    EXPECT_FALSE(run->Shown(MENU));
}

INSTANTIATE_TEST_SUITE_P(Keys, ChestsExit,
                         ::testing::Values(ExitCase{"ExactlyEnough", 9, false, 0},
                                           ExitCase{"KeysToSpare", 12, false, 3},
                                           ExitCase{"BestPrizeLastInTheFirstBatch", 9, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Chests, KeysForAVideoFollowTheProgressionOfTheTestVariant) {
    // The offer follows the number of batches played, and the last step repeats once the list runs
    // out: "tight" gives 2, then 1 each time. An unknown variant is reported as not found and gets
    // the same offers as the first row.
    struct Case {
        const char* variant;
        bool found;
        std::vector<int> offers; // after batch 1, 2, 3, 4
    } cases[] = {
        {"", false, {3, 2, 1, 1}},
        {"unknown", false, {3, 2, 1, 1}},
        {"generous", true, {3, 3, 3, 3}},
        {"tight", true, {2, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        auto run = Launch(3, c.variant);
        // The launch needs three keys for the screen to stay open; lowering them to one afterwards
        // makes a single tap end the batch.
        Keys(*run).SetValue(1); // one chest a batch
        ChestController& controller = Controller(*run);
        auto& tester = run->Get<Game::Scripts::Runtime::UI::ChestsMenu::ChestsABTester>(MENU);
        EXPECT_EQ(tester.IsProgressionFound(), c.found) << c.variant;
        for (size_t batch = 0; batch < c.offers.size(); ++batch) {
            TapChest(*run, *Locked(controller, controller.BestAward()).front());
            auto& more = run->Get<Store::AddKeysButton>(std::string(MENU) + "/MoreKeys");
            ASSERT_TRUE(run->Shown(std::string(MENU) + "/MoreKeys")) << c.variant << " batch " << batch + 1;
            EXPECT_EQ(more.KeysCount(), c.offers[batch]) << c.variant << " batch " << batch + 1;
            // Moves on to the next batch without the button. The keys it grants are then cut back
            // to one, so the next tap ends that batch too.
            controller.InitKeys();
            Keys(*run).SetValue(1);
        }
    }
}

TEST_F(Chests, WithoutKeyVideosTheScreenCanBeLeftWhenTheKeysRunOut) {
    auto run = Launch(3, "no_videos");
    ChestController& controller = Controller(*run);
    EXPECT_TRUE(controller.KeysSteps().empty());
    // Uses up all three keys with six chests still closed, the case in which other variants would
    // offer a video.
    for (int i = 0; i < 3; ++i)
        TapChest(*run, *Locked(controller, controller.BestAward()).front());
    EXPECT_EQ(controller.GetAdKeysNumber(), 0);
    EXPECT_FALSE(run->Shown(std::string(MENU) + "/MoreKeys"));
    EXPECT_TRUE(run->Shown(std::string(MENU) + "/Next"));
}

} // namespace

namespace {

// The screen with two chests open, drawn offscreen; with QUORVEL_WRITE_SCREENSHOTS set it is
// written to docs/screenshots.
TEST_F(Chests, Picture) {
    auto run = Launch(3);
    // Declared after the run and therefore destroyed before it, as its renderer is built on the
    // run's engine.
    ScreenCamera camera;
    std::string why;
    if (!camera.Open(*run, why)) GTEST_SKIP() << why;
    // Opening the camera changed the screen size to 540x960; these frames let the layout follow
    // before chests are tapped by position.
    run->Frames(2);
    ChestController& controller = Controller(*run);
    TapChest(*run, *Locked(controller, controller.BestAward()).front());
    TapChest(*run, *Locked(controller, controller.BestAward()).back());
    run->Seconds(0.3f);
    engine::Image picture = camera.Shoot("chests.png");
    // The picture's centre is (270, 480), so the sample lies at (220, 495). Comparing red with
    // blue avoids depending on an exact colour.
    const auto wood = picture.Pixel(270 - 50, 480 + 15); // beside the middle chest's padlock
    EXPECT_GT(wood.r, wood.b) << "a wooden chest in the middle";
}

} // namespace
