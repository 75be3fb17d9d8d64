/*
 * Plays the shop as a player would and checks prices, cells, purchases, page turning, the badge,
 * video coins and the drawn result. Each test starts a GameRun on the fixture's data folder, taps
 * objects by path, lets game time pass, and reads the store, the coins and the items back. Tests
 * of saving end the first run by closing its scope and start another on the same folder. Waits
 * matter throughout, since the roulette, the page glide and the videos take game time to finish.
 */
#include "tests/game/economy/store/ShopFixture.h"

#include "engine/ui/Button.h"
#include "game/economy/items/StorePageSettings.h"
#include "game/economy/store/Badges.h"
#include "game/economy/store/BuyStoreItemButton.h"
#include "game/economy/store/CurrencyButtons.h"
#include "game/economy/store/StoreController.h"
#include "game/economy/store/StoreItemComponent.h"
#include "game/economy/store/StoreScrollSnap.h"
#include "ui/menus/Menu.h"

#include <utility>

using namespace shoptest;
using Store::StoreController;
using Store::StoreItemComponent;

namespace {

const char* SHOP = "Menus/Shop";

class Shop : public ShopFixture {
protected:
    // Opens the shop by its bar button and returns its controller. The check is an EXPECT because
    // an ASSERT cannot be used in a function that returns a value.
    StoreController& OpenShop(GameRun& run) {
        run.Tap("Bar/OpenShop");
        EXPECT_TRUE(GameRun::At(SHOP).ActiveSelf());
        return GameRun::Get<StoreController>(SHOP);
    }
    // Counts the owned items of the page now showing, so two counts compare only when taken on the
    // same page.
    static int OpenedOn(StoreController& store) {
        return static_cast<int>(store.GetCurrentPageOpenedItems().size());
    }
};

TEST_F(Shop, PricesRiseWithWhatThePageAlreadyHolds) {
    GameRun run(data);
    StoreController& store = OpenShop(run);
    std::vector<Items::Item*> weapons = store.GetCurrentPageItems();
    ASSERT_GE(weapons.size(), 3u);
    // Items owned from the start would raise the price, so all are closed first. The price is then
    // 200 plus 100 for each owned item: 200, 300, 400.
    for (Items::Item* item : weapons)
        item->opened = false;
    EXPECT_EQ(store.GetCurrentPageItemPrice(), 200);
    // Only the flag is changed; the next price call has to notice it by itself.
    weapons[0]->opened = true;
    EXPECT_EQ(store.GetCurrentPageItemPrice(), 300);
    weapons[1]->opened = true;
    EXPECT_EQ(store.GetCurrentPageItemPrice(), 400);
    // The shop opens on page 0, so asking by index gives the same price as asking for the current
    // page.
    EXPECT_EQ(store.GetPageItemPrice(0), 400);
}

TEST_F(Shop, OpeningBuildsAPageOfCellsPerStorePageWithTheEquippedOnesSelected) {
    GameRun run(data);
    StoreController& store = OpenShop(run);
    const auto& pages = store.GetStorePageSettings()->StorePages();
    size_t items = 0;
    for (const auto& page : pages)
        items += page.Items().size();
    // Cells exist for the items of all pages at once, although only the first page's title is
    // showing.
    EXPECT_EQ(store.StoreItems().size(), items);
    EXPECT_TRUE(GameRun::At("Menus/Shop/WeaponsTitle").ActiveSelf());
    EXPECT_FALSE(GameRun::At("Menus/Shop/SkinsTitle").ActiveSelf());
    int selected = 0;
    for (StoreItemComponent* cell : store.StoreItems())
        selected += cell->IsSelected();
    EXPECT_EQ(selected, 2) << "the equipped weapon and skin";
    // The first page has nothing to its left, so that arrow is hidden.
    EXPECT_FALSE(GameRun::At("Menus/Shop/Left").ActiveSelf());
}

TEST_F(Shop, APurchaseWithoutEnoughCoinsChangesNothing) {
    GameRun run(data);
    StoreController& store = OpenShop(run);
    run.Coins().SetValue(100);
    auto& buy = GameRun::Get<engine::ui::Button>("Menus/Shop/Buy");
    EXPECT_FALSE(buy.Interactable());
    StoreItemComponent* closed = store.GetCurrentPageClosedItemsUI().front();
    const int before = OpenedOn(store);
    // The store is called directly, past the disabled button, so it must refuse the purchase
    // itself and leave coins and items alone.
    EXPECT_FALSE(store.OpenItem(*closed, false));
    EXPECT_EQ(run.Coins().Value(), 100);
    EXPECT_EQ(OpenedOn(store), before);
    run.Tap("Menus/Shop/Buy");
    // Time for a roulette to run its course, had the tap wrongly started one.
    run.Seconds(5);
    EXPECT_EQ(OpenedOn(store), before);
}

TEST_F(Shop, TheRouletteBuysAClosedItemOfThePageAndTheSaveKeepsIt) {
    std::string bought;
    {
        GameRun run(data);
        StoreController& store = OpenShop(run);
        const int price = store.GetCurrentPageItemPrice();
        run.Coins().SetValue(price); // exactly enough: the button is live
        EXPECT_TRUE(GameRun::Get<engine::ui::Button>("Menus/Shop/Buy").Interactable());
        // Which item the roulette will pick is not known, so the closed ones are noted first and
        // compared afterwards.
        std::vector<Items::Item*> closedBefore;
        for (StoreItemComponent* c : store.GetCurrentPageClosedItemsUI())
            closedBefore.push_back(c->Item());
        run.Tap("Menus/Shop/Buy");
        EXPECT_TRUE(GameRun::Get<Store::BuyStoreItemButton>("Menus/Shop/Buy").RouletteRunning());
        // The item is opened when the roulette ends, so the test waits it out.
        run.Seconds(6);
        EXPECT_EQ(run.Coins().Value(), 0);
        std::vector<Items::Item*> newlyOpened;
        for (Items::Item* item : closedBefore)
            if (item->opened) newlyOpened.push_back(item);
        // Exactly one item must have opened. This is an ASSERT because the lines below index the
        // list.
        ASSERT_EQ(newlyOpened.size(), 1u);
        // The GUID is copied out as text, since the item pointers belong to this run and the next
        // run loads its own items.
        bought = newlyOpened[0]->GetGUID();
        auto& inventory = run.Asset<Saving::InventorySave>("saving/InventorySave");
        EXPECT_EQ(static_cast<Items::Item*>(inventory.CurrentWeapon()), newlyOpened[0]) << "equipped at once";
        for (StoreItemComponent* cell : store.StoreItems())
            if (cell->Item() == newlyOpened[0]) {
                EXPECT_TRUE(cell->IsSelected());
            }
    }
    GameRun next(data); // the next launch of the game
    for (auto& item : next.Asset<Saving::ItemsSave>("saving/ItemsSave").Items())
        if (item->GetGUID() == bought) {
            EXPECT_TRUE(item->opened);
        }
    EXPECT_EQ(next.Coins().Value(), 0);
}

TEST_F(Shop, TurningThePageStopsTheRoulette) {
    GameRun run(data);
    StoreController& store = OpenShop(run);
    run.Coins().SetValue(5000);
    const int before = OpenedOn(store);
    run.Tap("Menus/Shop/Buy");
    // A short wait, so that the page is turned while the roulette is still going.
    run.Seconds(0.3f);
    run.Tap("Menus/Shop/Right");
    run.Seconds(5);
    EXPECT_FALSE(GameRun::Get<Store::BuyStoreItemButton>("Menus/Shop/Buy").RouletteRunning());
    // A roulette that was stopped costs nothing.
    EXPECT_EQ(run.Coins().Value(), 5000);
    // Back to the first page, because OpenedOn counts the current page and the earlier count was
    // taken there.
    run.Tap("Menus/Shop/Left");
    run.Seconds(0.5f);
    EXPECT_EQ(OpenedOn(store), before);
    EXPECT_TRUE(GameRun::At("Menus/Shop/Buy").ActiveSelf());
}

struct SwipeCase {
    const char* name;
    float pages; // how far the finger moves, in page widths, to the left
    int frames;  // how long the drag lasts (a slow one stays under the flick speed)
    // The page index the view must rest on after the finger is lifted.
    int expected;
    // Makes GoogleTest print the case's name instead of its raw bytes.
    friend void PrintTo(const SwipeCase& c, std::ostream* os) { *os << c.name; }
};

class Swipes : public ShopFixture, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(Swipes, SnapToWholePages) {
    GameRun run(data);
    run.Tap("Bar/OpenShop");
    auto& snap = GameRun::Get<Store::StoreScrollSnap>("Menus/Shop/Pages");
    const Vector2 at = GameRun::Centre("Menus/Shop/Pages");
    // The page is 1000 units wide in a layout 1080 units across, scaled to the real screen: a
    // screen 540 pixels wide gives 500.
    const float width = 1000 * (static_cast<float>(Screen::Width()) / 1080.0f);
    // From the right of the cells' area, clear of the arrow button.
    run.Play(InputState::Drag(at + Vector2{width * 0.4f, 0},
                              at + Vector2{width * (0.4f - GetParam().pages), 0}, GetParam().frames));
    // Leaves time for the glide to end, so the index is read at rest.
    run.Seconds(0.5f);
    EXPECT_EQ(snap.CurrentIndex(), GetParam().expected);
    EXPECT_FALSE(snap.IsLerping());
}

// The slow drags bracket the distance that turns a page: 4 percent falls back and 6 percent turns.
// The flick covers only 3 percent but in one frame, so its speed turns the page. The 90 percent
// drag must still stop at index 1, the last page.
INSTANTIATE_TEST_SUITE_P(Store, Swipes,
                         ::testing::Values(SwipeCase{"SlowFourPercentGlidesBack", 0.04f, 60, 0},
                                           SwipeCase{"SlowSixPercentTurnsAPage", 0.06f, 60, 1},
                                           SwipeCase{"FastFlickTurnsAPage", 0.03f, 1, 1},
                                           SwipeCase{"PastTheLastPageStopsThere", 0.9f, 60, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Shop, TheBadgeShowsWhenSomethingIsAffordableButNotForFullPages) {
    GameRun run(data);
    auto& badge = GameRun::Get<UI::ShopBadgeCounter>("Bar/OpenShop");
    const auto& pages = run.Asset<Store::StorePageSettings>("items/StorePages").StorePages();
    // Everything owned on the first page; the second has one owned item (price 300).
    for (auto& item : pages[0].Items())
        item->opened = true;
    // Only the first item of the second page stays owned, which sets that page's price to 200 +
    // 100 = 300.
    for (size_t i = 0; i < pages[1].Items().size(); ++i)
        pages[1].Items()[i]->opened = i == 0;
    // One coin short of the price, then exactly the price: the badge has to change between the
    // two.
    run.Coins().SetValue(299);
    EXPECT_FALSE(badge.Shown());
    run.Coins().SetValue(300);
    EXPECT_TRUE(badge.Shown());
    for (auto& item : pages[1].Items())
        item->opened = true;
    // No amount of coins may bring the badge up once both pages are full.
    run.Coins().SetValue(100000);
    EXPECT_FALSE(badge.Shown()) << "nothing left to buy";
}

// The shop and the upgrades fill the screen; the bar that opens them is not left showing under them.
TEST_F(Shop, TheBarStepsAsideWhileTheShopOrTheUpgradesAreOpen) {
    GameRun run(data);
    for (const auto& [open, close] : {std::pair{"Bar/OpenShop", "Menus/Shop/Close"},
                                      std::pair{"Bar/OpenUpgrades", "Menus/Upgrades/Close"}}) {
        // Names the button in a failure message, since both rounds share the same checks.
        SCOPED_TRACE(open);
        run.Tap(open);
        EXPECT_FALSE(GameRun::At("Bar").ActiveSelf());
        run.Tap(close);
        EXPECT_TRUE(GameRun::At("Bar").ActiveSelf());
    }
}

TEST_F(Shop, CoinsForAVideoArePaidAndSavedAtOnce) {
    {
        GameRun run(data);
        run.Coins().SetValue(10);
        run.Tap("Bar/OpenShop");
        run.Seconds(0.2f); // a video has loaded
        run.Tap("Menus/Shop/MoreCoins");
        run.Seconds(1.0f);
        // The video pays 200 on top of the 10 coins held.
        EXPECT_EQ(run.Coins().Value(), 210);
    }
    // The first run has ended, so the coins are read back from the data folder.
    GameRun next(data);
    EXPECT_EQ(next.Coins().Value(), 210);
}

} // namespace

#include "engine/render/Image.h"
#include "engine/render/RenderError.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Window.h"
#include "engine/ui/UiRenderer.h"

#include <cstdlib>

namespace {

// The shop's two pages and the upgrades screen, drawn offscreen; with QUORVEL_WRITE_SCREENSHOTS set
// they are written to docs/screenshots.
TEST_F(Shop, Pictures) {
    GameRun run(data);
    // Declared outside the try block so that the window outlives it and serves the renderers
    // below.
    std::unique_ptr<Window> window;
    try {
        window = Window::OpenOffscreen(540, 960);
    } catch (const RenderError& e) {
        // A machine without a suitable graphics context skips the test instead of failing it.
        GTEST_SKIP() << "no offscreen OpenGL 3.3 context: " << e.what();
    }
    // Matches the screen size to the window, so that layout, taps and the pixel read below agree.
    Screen::SetSize(540, 960);
    SceneRenderer renderer(*run.engine, *window, false);
    ui::UiRenderer uiRenderer(renderer);
    run.Coins().SetValue(650);
    run.Frames(2);
    // Renders before capturing, so the picture shows the state left by the last taps. The variable
    // only has to be set; its value is not looked at.
    auto shoot = [&](const char* name) {
        renderer.Render();
        engine::Image picture = renderer.Capture();
        if (std::getenv("QUORVEL_WRITE_SCREENSHOTS"))
            picture.WritePng(std::string(QUORVEL_SOURCE_DIR) + "/docs/screenshots/" + name);
        return picture;
    };
    run.Tap("Bar/OpenShop");
    run.Seconds(0.3f);
    engine::Image weapons = shoot("store-weapons.png");
    // Gold is strong in red and weak in blue, so one pixel of the button is enough to tell that it
    // was drawn.
    const auto buy = weapons.Pixel(120, 830);
    EXPECT_GT(buy.r, 200) << "the gold buy button";
    EXPECT_LT(buy.b, 120);
    run.Tap("Menus/Shop/Right");
    // Lets the page glide settle before the picture is taken.
    run.Seconds(0.5f);
    shoot("store-skins.png");
    run.Tap("Menus/Shop/Close");
    run.Tap("Bar/OpenUpgrades");
    run.Seconds(0.3f);
    shoot("stats.png");
}

} // namespace
