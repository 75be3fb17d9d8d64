/*
 * Drives the gallery's UI the way a player would: taps and drags go in through the fixture, and
 * the tests then read menus, pages, labels and popups back by object path. Other tests start from
 * the data side, writing an Int, Float or Bool object and expecting the widgets bound to it to
 * follow. Steps build on the state left by the steps before them, so their order matters. Animated
 * results are read after Seconds has let time pass, while plain value changes must show at once.
 * The picture test also renders the UI and needs an offscreen window.
 */
#include "tests/ui/GalleryFixture.h"

#include "engine/render/Image.h"
#include "engine/render/RenderError.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "foundation/data/BoolObject.h"
#include "foundation/data/FloatObject.h"
#include "foundation/data/IntObject.h"
#include "ui/menus/Menu.h"
#include "ui/menus/Pages.h"
#include "ui/menus/Tab.h"
#include "ui/popups/PopupManager.h"
#include "ui/widgets/CoinTweener.h"
#include "ui/widgets/ProgressBar.h"
#include "ui/widgets/ValueLabel.h"

#include <filesystem>

using namespace galleryfixture;
namespace UI = quorvel::Runtime::UI;

namespace {

class Gallery : public GalleryFixture {
protected:
    bool Open(const std::string& menu) { return Get<UI::Menu>(menu).opened(); }
};

TEST_F(Gallery, MainMenusReplaceEachOtherWhileOverlaysStay) {
    EXPECT_TRUE(Open("Menus/Home"));
    EXPECT_FALSE(Open("Menus/Shop"));
    EXPECT_FALSE(Open("Menus/Toast"));

    Tap("OpenToast");
    EXPECT_TRUE(Open("Menus/Toast"));
    EXPECT_TRUE(Open("Menus/Home"));

    Tap("OpenShop");
    EXPECT_TRUE(Open("Menus/Shop"));
    EXPECT_FALSE(Open("Menus/Home"));
    EXPECT_TRUE(Open("Menus/Toast"));
    // Later siblings are drawn over earlier ones, so the menu opened last has to be the last
    // child, above the Toast that is still open.
    auto& menus = Object("Menus").transform();
    EXPECT_EQ(&menus.GetChild(menus.ChildCount() - 1), &Object("Menus/Shop").transform()) << "drawn on top";

    Get<UI::Menu>("Menus/Shop").Open(); // already open: nothing happens
    auto& group = Get<UI::MenuGroup>("Menus");
    // Home reports closed yet keeps its entry here, since Shop closed it without going through the
    // group: Home, Toast and Shop make 3. A second entry from the repeated Open would make it 4.
    EXPECT_EQ(group.OpenedItems().size(), 3u); // Home was closed directly by Shop, as designed
    Get<UI::Menu>("Menus/Shop").Close();
    EXPECT_FALSE(Open("Menus/Shop"));
}

TEST_F(Gallery, TabsSwitchTheirPages) {
    EXPECT_TRUE(Get<UI::Tab>("Tabs/Weapons").opened());
    EXPECT_FALSE(Get<UI::Tab>("Tabs/Skins").opened());
    EXPECT_TRUE(Open("TabPages/WeaponsPage"));
    EXPECT_FALSE(Open("TabPages/SkinsPage"));
    Tap("Tabs/Skins");
    EXPECT_TRUE(Get<UI::Tab>("Tabs/Skins").opened());
    EXPECT_FALSE(Get<UI::Tab>("Tabs/Weapons").opened());
    EXPECT_TRUE(Open("TabPages/SkinsPage"));
    EXPECT_FALSE(Open("TabPages/WeaponsPage"));
}

TEST_F(Gallery, ThirteenItemsFillThreePagesAndASwipeMovesOnePage) {
    auto& group = Get<UI::PageGroup>("PageView");
    std::vector<UI::Page*> pages = group.ActivePages();
    // The assertion stops the test before pages[2] is indexed. Pages hold six items, so 13 items
    // split into 6 + 6 + 1.
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0]->Grid()->transform().ChildCount(), 6u);
    EXPECT_EQ(pages[1]->Grid()->transform().ChildCount(), 6u);
    EXPECT_EQ(pages[2]->Grid()->transform().ChildCount(), 1u);
    auto& dots = Get<UI::PageProgressPoints>("Dots");
    EXPECT_EQ(dots.TotalCount(), 3);

    auto& scroller = Get<UI::PageGroupScroller>("PageView");
    const Vector2 at = Centre("PageView");
    // 60% of a page to the left settles on the next page.
    Play(InputState::Drag(at + Vector2{300, 0}, at + Vector2{300 - 540, 0}, 12));
    // The drag covers 540 units of a 900-unit page, which is 60%. After release the content still
    // has to glide to rest, at -900 for page index 1.
    Seconds(1.5f);
    EXPECT_EQ(scroller.PageIndex(), 1);
    EXPECT_NEAR(group.ContentRect()->AnchoredPosition().x, -900.0f, 2.0f);
    EXPECT_EQ(dots.CurrentIndex(), 1);

    // 40% back is not enough; far past the last page settles on the last.
    Play(InputState::Drag(at, at + Vector2{360, 0}, 12));
    Seconds(1.5f);
    EXPECT_EQ(scroller.PageIndex(), 1);
    // Starting from page 1, three drags of 800 units would pass the end. Only index 2 remains, so
    // the scroller must stop there.
    Play(InputState::Drag(at + Vector2{400, 0}, at + Vector2{-400, 0}, 6));
    Play(InputState::Drag(at + Vector2{400, 0}, at + Vector2{-400, 0}, 6));
    Play(InputState::Drag(at + Vector2{400, 0}, at + Vector2{-400, 0}, 6));
    Seconds(1.5f);
    EXPECT_EQ(scroller.PageIndex(), 2);
}

TEST_F(Gallery, LabelsAndRulesFollowTheirDataObjects) {
    auto& coins = Asset<quorvel::Runtime::IntObject>("gallery/Coins");
    auto& label = Get<UI::ValueLabel>("Coins");
    EXPECT_EQ(Get<ui::Text>("Coins").GetText(), "Coins: 120");
    EXPECT_EQ(Get<ui::CanvasGroup>("Broke").Alpha(), 0.0f) << "hidden while there are coins";
    // No frame runs between this write and the checks, so the label and the rule have to react to
    // the change itself, not to a later update.
    coins.SetValue(0);
    EXPECT_EQ(Get<ui::Text>("Coins").GetText(), "Coins: 0");
    EXPECT_EQ(Get<ui::CanvasGroup>("Broke").Alpha(), 1.0f);
    EXPECT_TRUE(Get<ui::CanvasGroup>("Broke").Interactable());

    int changes = 0;
    // Added after the earlier writes, so the count covers only what follows. SetValue(3) changes
    // the text once; UpdateValue with the same 3 yields equal text and must not fire again.
    label.OnValueChangedEvent().listeners.Add([&](const std::string&) { ++changes; });
    coins.SetValue(3);
    label.UpdateValue(int32_t{3});
    EXPECT_EQ(changes, 1) << "the same text again is no change";

    EXPECT_EQ(Get<ui::CanvasGroup>("FromLevel3").Alpha(), 1.0f) << "level 4 reached";
    Asset<quorvel::Runtime::IntObject>("gallery/Level").SetValue(2);
    // Switching the object off and on makes the rule apply again as it is enabled. With the level
    // now 2 instead of 4, the group must be both invisible and not interactable.
    Object("FromLevel3").SetActive(false);
    Object("FromLevel3").SetActive(true);
    EXPECT_EQ(Get<ui::CanvasGroup>("FromLevel3").Alpha(), 0.0f);
    EXPECT_FALSE(Get<ui::CanvasGroup>("FromLevel3").Interactable());
}

TEST_F(Gallery, TheBarGlidesToItsSourceAndShowsWholePercents) {
    Seconds(1.1f); // glides from empty to its source
    EXPECT_EQ(Get<ui::Text>("Percent").GetText(), "64%");
    Asset<quorvel::Runtime::FloatObject>("gallery/Progress").SetValue(0.336f);
    Seconds(0.1f);
    // Read 0.1 s into the glide from about 0.64 to 0.336: below 0.63 shows that the fill has
    // started moving, above 0.4 that it has not jumped to the target.
    const float midway = Get<ui::Image>("Bar/Fill").FillAmount();
    EXPECT_GT(midway, 0.4f);
    EXPECT_LT(midway, 0.63f);
    Seconds(1.0f);
    // 0.336 is 33.6%, shown as 34%, so the text rounds to the nearest percent; cutting off would
    // give 33%.
    EXPECT_EQ(Get<ui::Text>("Percent").GetText(), "34%");
    EXPECT_NEAR(Get<ui::Image>("Bar/Fill").FillAmount(), 0.336f, 0.01f);

    auto& bar = Get<UI::ProgressBar>("Bar");
    // Takes effect without any time passing. Out-of-range input is clamped to 0..1, so 1.7 reads
    // as 100% and -2 as 0%.
    bar.UpdateValueNonInterpolate(1.7f);
    EXPECT_EQ(Get<ui::Text>("Percent").GetText(), "100%");
    EXPECT_EQ(bar.progress(), 1.0f);
    bar.UpdateValueNonInterpolate(-2);
    EXPECT_EQ(Get<ui::Text>("Percent").GetText(), "0%");
}

TEST_F(Gallery, TheSoundToggleWritesItsDataObject) {
    auto& sound = Asset<quorvel::Runtime::BoolObject>("gallery/Sound");
    EXPECT_FALSE(Object("Muted").ActiveSelf());
    Tap("Sound");
    EXPECT_FALSE(sound.Value());
    EXPECT_TRUE(Object("Muted").ActiveSelf());
    // Writes the data object directly, with no tap, so Muted must follow the data and not the
    // toggle's own click.
    sound.SetValue(true);
    EXPECT_FALSE(Object("Muted").ActiveSelf());
}

TEST_F(Gallery, APopupRisesFadesInAndGoesBackToItsPool) {
    UI::PopupManager* popups = UI::PopupManager::Instance();
    ASSERT_NE(popups, nullptr);
    Tap("ShowPopup");
    // Exactly one popup must be out, because the next line takes element 0 without checking the
    // size.
    ASSERT_EQ(popups->PopupsShown(), 1);
    auto* popup = popups->PopupsCanvas()->gameObject().GetComponentsInChildren<UI::PopupBehaviour>()[0];
    EXPECT_EQ(popup->text.Get()->GetText(), "HEADSHOT!");
    // The world's origin is the middle of the screen for the gallery's camera.
    EXPECT_NEAR(popup->rectTransform.Get()->AnchoredPosition().x, 540.0f, 1.0f);
    const float startY = popup->rectTransform.Get()->AnchoredPosition().y;
    EXPECT_NEAR(startY, 960.0f, 20.0f);
    Seconds(0.5f);
    // Halfway through, the popup has risen 200 units from the centre and its alpha is about 0.5.
    // By 1.1 s in total it must be gone from the shown count.
    EXPECT_NEAR(popup->rectTransform.Get()->AnchoredPosition().y, 960.0f + 200.0f, 20.0f);
    EXPECT_NEAR(popup->canvasGroup.Get()->Alpha(), 0.5f, 0.06f);
    Seconds(0.6f);
    EXPECT_EQ(popups->PopupsShown(), 0);
}

TEST_F(Gallery, CoinsFlyOutAndComeBackToThePool) {
    auto& coins = Get<UI::CoinTweener>("CoinFx");
    Tap("FlyCoins");
    EXPECT_EQ(coins.CoinsOut(), 12);
    EXPECT_GT(coins.TweensInFlight(), 0u);
    // Both counts must end at zero: a coin not returned or a tween still running after 1.5 s fails
    // the test.
    Seconds(0.7f + 0.8f);
    EXPECT_EQ(coins.CoinsOut(), 0);
    EXPECT_EQ(coins.TweensInFlight(), 0u);
}

TEST_F(Gallery, Picture) {
    // Declared outside the try so that the window outlives it; the renderers below use it. Only a
    // RenderError skips the test, other exceptions fail it.
    std::unique_ptr<Window> window;
    try {
        window = Window::OpenOffscreen(540, 960);
    } catch (const RenderError& e) {
        GTEST_SKIP() << "no offscreen OpenGL 3.3 context: " << e.what();
    }
    // The UI's screen size has to match the window's 540 x 960, and a frame must then run so that
    // taps and the picture use the new layout.
    Screen::SetSize(540, 960);
    SceneRenderer renderer(engine, *window, false);
    ui::UiRenderer uiRenderer(renderer);
    Frames(1); // laid out for the smaller screen
    Tap("OpenToast");
    Tap("ShowPopup");
    // Long enough for the toast and popup to appear, short enough that the popup, gone after about
    // 1.1 s, is still in the picture.
    Seconds(0.4f);
    renderer.Render();
    engine::Image picture = renderer.Capture();
    const auto path = std::filesystem::path(QUORVEL_SOURCE_DIR) / "docs/screenshots/ui-gallery.png";
    // The file is written only when the environment variable is set, so a normal run leaves the
    // stored screenshot alone.
    if (std::getenv("QUORVEL_WRITE_SCREENSHOTS")) picture.WritePng(path.string());
    RecordProperty("screenshot", path.string());
    EXPECT_GT(picture.Pixel(40, 415).b, 65) << "the home menu's panel over the dark background";
}

} // namespace

namespace {

// A menu with nothing to show closes itself as it opens: its group must not count it as open.
class SelfClosingMenu final : public quorvel::Runtime::UI::Menu {
protected:
    // Closes from inside the menu's own Open call, so the group meets a menu that is already
    // closed when opening finishes.
    void OnOpen() override { Close(); }
};

TEST_F(Gallery, AMenuThatClosesWhileOpeningIsNotListedAsOpen) {
    auto& group = Get<quorvel::Runtime::UI::MenuGroup>("Menus");
    auto& go = engine::GameObject::Create("SelfClosing");
    go.transform().SetParent(&Object("Menus").transform(), false);
    go.SetActive(false);
    auto& menu = go.AddComponent<SelfClosingMenu>();
    menu.Init(group);
    // Compared with the count taken just before, so the test does not depend on how many menus the
    // gallery starts with.
    const size_t before = group.OpenedItems().size();
    menu.Open();
    EXPECT_FALSE(menu.opened());
    EXPECT_EQ(group.OpenedItems().size(), before);
}

} // namespace
