// The level's screens over the shipped content, driven through the scripted pointer: the win
// screen's choice and reward multiplier, the revive countdown, the rate-us prompt, the privacy
// consent and the settings drop-down, and their pictures.
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platform/Browser.h"
#include "engine/platform/InputState.h"
#include "engine/platform/Screen.h"
#include "engine/render/Image.h"
#include "engine/render/RenderError.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Window.h"
#include "engine/sdk/AdMediation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "foundation/data/BoolObject.h"
#include "foundation/data/IntObject.h"
#include "foundation/events/EventObject.h"
#include "game/integrations/AdsManager.h"
#include "game/integrations/StoreReviewManager.h"
#include "game/ui/levelend/LevelEndScreens.h"
#include "game/ui/other/OtherScreens.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace Game::Scripts::Runtime::UI;
using engine::LogLevel;

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr const char* SCENE = "screens/LevelScreens.scene.json";

// Each test builds its own engine, asset database and scene, so nothing set on an asset or menu
// carries over between tests. Helpers name screen objects by their path under the scene's
// "LevelScreens" root and data by its asset path. Time moves only when a test calls Frames or
// Seconds, or a helper that runs frames itself.
class LevelScreens : public ::testing::Test {
protected:
    std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
    std::unique_ptr<engine::AssetDatabase> db = std::make_unique<engine::AssetDatabase>(QUORVEL_CONTENT_DIR);
    engine::LogCapture log;

    // Order matters: scene loading is installed and the scene is on the build list before
    // LoadScene asks for it. Appending to the list keeps the entries already there. The ads and
    // review managers exist before the scene whose screens use them.
    LevelScreens() {
        engine::Screen::SetSize(1080, 1920);
        db->InstallSceneLoading();
        auto scenes = engine::SceneManager::BuildList();
        scenes.push_back(SCENE);
        engine::SceneManager::SetBuildList(scenes);
        engine::GameObject::Create("Ads").AddComponent<Game::Integrations::AdsManager>();
        engine::GameObject::Create("Review").AddComponent<Game::Integrations::StoreReviewManager>();
        engine::SceneManager::LoadScene(SCENE, engine::LoadSceneMode::Additive);
        Frames(2);
    }
    // The engine shuts down while the database still exists, then the database goes before the
    // engine. The screen size is static and outlives both, so it is put back for the next test.
    ~LevelScreens() override {
        engine->Shutdown();
        db.reset();
        engine.reset();
        engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->Frame(FRAME);
    }
    // Adding a half rounds to the nearest whole frame: 0.3 s is 18 frames, where a float quotient
    // just under 18 would otherwise be cut to 17.
    void Seconds(float s) { Frames(static_cast<int>(s / FRAME + 0.5f)); }
    // The path must name an existing asset of type T, since the result of Find is dereferenced
    // unchecked.
    template <typename T> T& Asset(const std::string& path) { return *db->Find<T>(path); }
    // Also finds inactive objects, which the tests rely on when they check that something is
    // hidden. A mistyped path throws with its name instead of ending in a null dereference.
    static engine::GameObject& At(const std::string& path) {
        engine::Transform* t = engine::GameObject::Find("LevelScreens")->transform().Find(path);
        if (!t) throw std::logic_error("no object " + path);
        return t->gameObject();
    }
    template <typename T> static T& Get(const std::string& path) { return *At(path).GetComponent<T>(); }
    // Corners 0 and 2 are diagonally opposite, so their average is the centre of the rectangle.
    // The tap is queued as a screen position, not sent to the named object, and takes effect only
    // as frames run. The position is computed once, so an object still moving should come to rest
    // first.
    void Tap(const std::string& path) {
        engine::Vector3 c[4];
        Get<engine::ui::RectTransform>(path).GetWorldCorners(c);
        engine::InputState::QueuePointer(
            engine::InputState::Tap({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2}));
        Frames(2);
    }
    // Counts how often the event is raised from this call on and returns the counter's index in
    // counters, so the first call gives 0 and the second 1. The callback and the vector share each
    // count, which therefore stays valid when the vector grows.
    int Raised(const std::string& event) {
        auto counter = std::make_shared<int>(0);
        quorvel::Runtime::Callback<> count([counter] { ++*counter; });
        Asset<quorvel::Runtime::EventObject<>>(event).BindEvent(count);
        counters.push_back(counter);
        return static_cast<int>(counters.size()) - 1;
    }
    std::vector<std::shared_ptr<int>> counters;
    // Phone shapes: the small and the reference size, and a wider tablet.
    static constexpr std::pair<int, int> SCREENS[] = {{540, 960}, {1080, 1920}, {1536, 2048}};
    // Of `paths`, the `shown` ones showing lie on the screen and none covers another.
    void ExpectApart(const std::vector<std::string>& paths, size_t shown, const std::string& where) {
        struct Box {
            std::string name;
            float left, bottom, right, top;
        };
        std::vector<Box> boxes;
        for (const std::string& path : paths) {
            engine::GameObject& o = At(path);
            // Activity in the hierarchy counts, not the object's own flag: a part switched on
            // under a hidden parent is left out.
            if (!o.ActiveInHierarchy()) continue;
            engine::Vector3 c[4];
            o.GetComponent<engine::ui::RectTransform>()->GetWorldCorners(c);
            boxes.push_back({path, c[0].x, c[0].y, c[2].x, c[2].y});
        }
        // Without this count a part that failed to show would drop out of the comparison and the
        // check would pass unnoticed. The assertion leaves only this helper; the calling test goes
        // on.
        ASSERT_EQ(boxes.size(), shown) << where;
        const float width = static_cast<float>(engine::Screen::Width()),
                    height = static_cast<float>(engine::Screen::Height());
        for (size_t i = 0; i < boxes.size(); ++i) {
            const Box& a = boxes[i];
            EXPECT_TRUE(a.left >= 0 && a.bottom >= 0 && a.right <= width && a.top <= height)
                << where << ": " << a.name << " off the screen";
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const Box& b = boxes[j];
                // Touching edges count as apart: a box ending at x = 100 does not cover one
                // starting at 100.
                const bool apart =
                    a.right <= b.left || b.right <= a.left || a.top <= b.bottom || b.top <= a.bottom;
                EXPECT_TRUE(apart) << where << ": " << a.name << " covers " << b.name;
            }
        }
    }
    // Level and reward are set before the menu opens and the choice is switched on, because the
    // choice depends on them: in these tests level 1 leads to the plain continue and level 5 to
    // the multiplier.
    void OpenWin(int level, int reward) {
        Asset<quorvel::Runtime::IntObject>("data/LevelNumber").SetValue(level);
        Asset<quorvel::Runtime::IntObject>("data/LevelReward").SetValue(reward);
        Get<quorvel::Runtime::UI::Menu>("Menus/Win").Open();
        // In the game the choice follows the gift (the level flow shows it).
        At("Menus/Win/Choice").SetActive(true);
        Frames(1);
    }
};

TEST_F(LevelScreens, TheMultiplierIsOfferedFromTheMinimumLevelOnItsStep) {
    struct Case {
        int level, step;
        bool bonus, expected;
    };
    // With step 1, level 1 is refused and level 2 accepted, which pins the minimum at 2. Step 3
    // accepts 3 and 6 but not 4. Step 0 offers nothing, step -1 behaves like 1, and a bonus level
    // is refused even when it is on the step.
    const Case cases[] = {{1, 1, false, false}, {2, 1, false, true}, {3, 3, false, true},
                          {4, 3, false, false}, {6, 3, false, true}, {5, 0, false, false},
                          {5, -1, false, true}, {4, 1, true, false}};
    auto& selector = Get<WinButtonsSelector>("Menus/Win/Choice");
    for (const Case& c : cases) {
        Asset<quorvel::Runtime::IntObject>("data/MultiplierStep").SetValue(c.step);
        EXPECT_EQ(selector.OffersMultiplier(c.level, c.bonus), c.expected)
            << "level " << c.level << " step " << c.step << (c.bonus ? " bonus" : "");
    }
    // The last case left the step at 1, so level 1 is on the step and only the minimum level rules
    // the multiplier out.
    OpenWin(1, 40);
    EXPECT_TRUE(At("Menus/Win/Plain").ActiveSelf());
    EXPECT_FALSE(At("Menus/Win/Multiplier").ActiveSelf());
}

TEST_F(LevelScreens, AVideoPaysTheFactorUnderTheNeedleWhenItWasAskedFor) {
    auto& coins = Asset<quorvel::Runtime::IntObject>("data/Coins");
    coins.SetValue(1000); // the level's 40 were credited with the report
    OpenWin(5, 40);
    ASSERT_TRUE(At("Menus/Win/Multiplier").ActiveSelf());
    auto& needle = Get<WinMultiplierTweener>("Menus/Win/Multiplier/Dial");
    // The running tween would move the needle on, so it is stopped before the position is set by
    // hand.
    needle.StopTween();
    // The dial runs from -68 to 68, so position -28 is a progress of 40 / 136, about 0.294. The
    // factor is read from the needle by the separate UpdateMultiplier call that follows.
    needle.UpdateProgress((-28.0f + 68.0f) / 136.0f); // the middle of the x3 zone
    needle.UpdateMultiplier();
    EXPECT_EQ(needle.currentMultiplier, 3.0f);
    EXPECT_EQ(Get<engine::ui::Text>("Menus/Win/Multiplier/Video/Amount").GetText(), "120");
    Seconds(0.3f); // a video is ready
    Tap("Menus/Win/Multiplier/Video");
    Seconds(1.0f);
    // Only the difference is paid: 40 x 3 = 120, less the 40 already credited, adds 80 to the
    // 1000. The reward label below still shows the full 120.
    EXPECT_EQ(coins.Value(), 1080);
    EXPECT_EQ(Get<engine::ui::Text>("Menus/Win/Reward").GetText(), "+120");
    EXPECT_TRUE(At("Menus/Win/Plain").ActiveSelf());
    // What a factor pays: whole factors only, and never less than the reward itself.
    EXPECT_EQ(WinMultiplierTweener::PaidMultiplier(2.5f), 2);
    // Cutting 0.5 to a whole number would give 0, so the result is held at 1.
    EXPECT_EQ(WinMultiplierTweener::PaidMultiplier(0.5f), 1);
}

TEST_F(LevelScreens, NoThanksKeepsTheLevelRewardOnly) {
    auto& coins = Asset<quorvel::Runtime::IntObject>("data/Coins");
    coins.SetValue(1000);
    OpenWin(5, 40);
    EXPECT_FALSE(At("Menus/Win/Multiplier/NoThanks").ActiveSelf());
    // The button is hidden when the choice appears and must be out after 3.2 s; the test does not
    // fix the exact moment between.
    Seconds(3.2f);
    ASSERT_TRUE(At("Menus/Win/Multiplier/NoThanks").ActiveSelf());
    Tap("Menus/Win/Multiplier/NoThanks");
    // The balance stays put because the level's reward is not credited here; declining adds
    // nothing to it.
    EXPECT_EQ(coins.Value(), 1000);
    EXPECT_TRUE(At("Menus/Win/Plain").ActiveSelf());
}

// Whatever shows together on the win screen (the gift's bar or its buttons, the multiplier's dial
// or the plain continue, each "no thanks" out), no part covers another, on any screen shape.
TEST_F(LevelScreens, TheWinScreensPartsNeverOverlap) {
    // Of these 13 parts, level 1 hides the multiplier's three and leaves 10, while level 5 hides
    // only the plain continue and leaves 12. A part added here changes those counts.
    const std::vector<std::string> parts = {"Menus/Win/Title",
                                            "Menus/Win/RewardIcon",
                                            "Menus/Win/Reward",
                                            "Menus/Win/Report",
                                            "Menus/Win/Gift/Menus/Progress/Frame",
                                            "Menus/Win/Gift/Menus/Progress/Caption",
                                            "Menus/Win/Gift/Menus/Progress/Bar",
                                            "Menus/Win/Gift/Menus/Open/Take",
                                            "Menus/Win/Gift/Menus/Open/NoThanks",
                                            "Menus/Win/Plain/Continue",
                                            "Menus/Win/Multiplier/Dial",
                                            "Menus/Win/Multiplier/Video",
                                            "Menus/Win/Multiplier/NoThanks"};
    for (const auto& [width, height] : SCREENS) {
        engine::Screen::SetSize(width, height);
        for (int level : {1, 5}) { // the plain continue, then the multiplier
            OpenWin(level, 40);
            At("Menus/Win/Gift").SetActive(true); // with no gift due it hands on to the choice
            // The parts that would appear later or by turns are forced on together, the most
            // crowded case. On level 1 the multiplier's "no thanks" still does not show, as its
            // parent is inactive.
            for (const char* shown : {"Gift/Menus/Progress", "Gift/Menus/Open", "Gift/Menus/Open/NoThanks",
                                      "Multiplier/NoThanks"})
                At(std::string("Menus/Win/") + shown).SetActive(true);
            Frames(1);
            // The plain choice is one part; the multiplier's three.
            ExpectApart(parts, parts.size() - (level == 1 ? 3 : 1),
                        std::to_string(width) + "x" + std::to_string(height) + " level " +
                            std::to_string(level));
            // Closed so that the next level or screen size starts from a fresh opening.
            Get<quorvel::Runtime::UI::Menu>("Menus/Win").Close();
        }
    }
}

// The start screen's rooms button keeps clear of the hint under the level bar.
TEST_F(LevelScreens, TheStartScreensButtonsKeepClearOfTheHint) {
    const std::vector<std::string> parts = {"Hud/Hint/Text", "Hud/SettingsButton", "Menus/Start/Rooms",
                                            "Menus/Start/Prompt"};
    for (const auto& [width, height] : SCREENS) {
        engine::Screen::SetSize(width, height);
        Get<quorvel::Runtime::UI::Menu>("Menus/Start").Open();
        // The hint is forced on, so all four parts must show and are compared.
        At("Hud/Hint").SetActive(true);
        Frames(1);
        ExpectApart(parts, parts.size(), std::to_string(width) + "x" + std::to_string(height));
    }
}

// A choice closed with the win screen takes its buttons along: the next win screen's gift comes
// before them.
TEST_F(LevelScreens, TheNextWinScreenDoesNotShowTheLastOnesButtons) {
    OpenWin(1, 40);
    ASSERT_TRUE(At("Menus/Win/Plain").ActiveInHierarchy());
    Get<quorvel::Runtime::UI::Menu>("Menus/Win").Close();
    // The buttons' objects sit beside the choice, not under it, so the hierarchy alone would not
    // hide them: the choice has to switch them off when it is switched off.
    At("Menus/Win/Choice").SetActive(false);
    // Opened directly, because OpenWin would switch the choice on again and bring the buttons
    // back.
    Get<quorvel::Runtime::UI::Menu>("Menus/Win").Open();
    Frames(1);
    EXPECT_FALSE(At("Menus/Win/Plain").ActiveInHierarchy());
    EXPECT_FALSE(At("Menus/Win/Multiplier").ActiveInHierarchy());
}

TEST_F(LevelScreens, TheReviveCountdownEndsInTheRestartUnlessAVideoRevives) {
    // Bound before the menu first opens, so the counts cover both rounds of the test.
    const int fail = Raised("characters/events/LevelFailed"), restart = Raised("events/Restart"),
              revive = Raised("characters/events/Revive");
    auto& menu = Get<ReviveMenu>("Menus/Revive");
    menu.Open();
    Frames(1);
    EXPECT_EQ(Get<engine::ui::Text>("Menus/Revive/Timer").GetText(), "10");
    EXPECT_FALSE(At("Menus/Revive/NoThanks").ActiveSelf());
    Seconds(3.1f);
    EXPECT_TRUE(At("Menus/Revive/NoThanks").ActiveSelf());
    // Together with the 3.1 s before, this makes 10.1 s, just past the ten second countdown.
    // Running out raises the failure and the restart once each and closes the menu.
    Seconds(7.0f);
    EXPECT_EQ(*counters[fail], 1);
    EXPECT_EQ(*counters[restart], 1);
    EXPECT_FALSE(menu.opened());
    menu.Revive(); // a video paying after the countdown revives nobody
    EXPECT_EQ(*counters[revive], 0);

    menu.Open();
    Seconds(1.0f);
    Tap("Menus/Revive/Video");
    Seconds(1.0f);
    EXPECT_EQ(*counters[revive], 1);
    EXPECT_FALSE(menu.opened());
    // Longer than what was left of the second countdown, so one still running would have raised a
    // second failure. The expected 1 is the failure from the first round.
    Seconds(10);
    EXPECT_EQ(*counters[fail], 1) << "a revived hero does not fail";
}

TEST_F(LevelScreens, RateUsAsksOnceAtItsLevel) {
    auto& level = Asset<quorvel::Runtime::IntObject>("data/LevelNumber");
    auto& rate = Get<RateUsMenu>("Menus/RateUs");
    level.SetValue(3);
    rate.Open();
    EXPECT_FALSE(log.Contains(LogLevel::Info, "Rate us shown"));
    level.SetValue(4);
    rate.Open();
    rate.Open();
    int shown = 0;
    // Lines are counted, since Contains could not tell one prompt from two. Each exact match adds
    // 1, and the log still holds the attempt at level 3, so that one is covered too.
    for (const auto& line : log.Lines())
        shown += line.message == "Rate us shown";
    EXPECT_EQ(shown, 1);
    // The menu does not stay open, even though the prompt was shown.
    EXPECT_FALSE(rate.opened());
}

TEST_F(LevelScreens, ThePrivacyLinkOpensOnlyWebAddressesAndAcceptingIsRemembered) {
    auto& privacy = Get<PrivacyPolicyMenu>("Menus/Privacy");
    privacy.Open();
    Frames(1);
    Tap("Menus/Privacy/Read");
    // Asserted, not just expected, because back() on an empty list is undefined.
    ASSERT_FALSE(engine::Browser::Opened().empty());
    EXPECT_EQ(engine::Browser::Opened().back(), "https://example.org/privacy");
    Tap("Menus/Privacy/Accept");
    EXPECT_TRUE(Asset<quorvel::Runtime::BoolObject>("data/PrivacyAccepted").Value());
    privacy.Open();
    EXPECT_FALSE(privacy.opened()) << "an accepted policy is not shown again";
    // The first two have a scheme other than http or https; the last two have a web scheme but
    // contain a space or a line break. Open reports each refusal by returning false.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://a b", "http://x\n"})
        EXPECT_FALSE(engine::Browser::Open(bad)) << bad;
}

TEST_F(LevelScreens, TheLevelBarShowsTheRegularCaptionOnARegularLevel) {
    EXPECT_TRUE(At("Hud/LevelBar/Level").ActiveSelf());
    EXPECT_FALSE(At("Hud/LevelBar/Bonus").ActiveSelf());
    Asset<quorvel::Runtime::IntObject>("data/LevelNumber").SetValue(7);
    // No frame runs after SetValue, so the caption must follow the value's change at once, not at
    // the next update.
    EXPECT_EQ(Get<engine::ui::Text>("Hud/LevelBar/Level").GetText(), "Level 7");
}

TEST_F(LevelScreens, TheSettingsDropDownSwitchesSound) {
    auto& settings = Get<DropdownSettings>("Hud/Settings");
    EXPECT_FALSE(settings.Showing());
    Tap("Hud/SettingsButton");
    EXPECT_TRUE(settings.Showing());
    // Showing() is already true here, but Tap aims at where the button is now, so the content gets
    // time to settle first.
    Seconds(0.3f);
    Tap("Hud/Settings/Content/Sound");
    EXPECT_FALSE(Asset<quorvel::Runtime::BoolObject>("audio/EffectsEnabled").Value());
    // The sound button must switch effects alone and leave the music setting as it was.
    EXPECT_TRUE(Asset<quorvel::Runtime::BoolObject>("audio/MusicEnabled").Value());
}

TEST_F(LevelScreens, Pictures) {
    std::unique_ptr<engine::Window> window;
    // A machine that cannot provide the OpenGL context skips the test instead of failing it.
    try {
        window = engine::Window::OpenOffscreen(540, 960);
    } catch (const engine::RenderError& e) {
        GTEST_SKIP() << "no offscreen OpenGL 3.3 context: " << e.what();
    }
    // Matches the offscreen window's size, so the layout fills the picture exactly.
    engine::Screen::SetSize(540, 960);
    engine::SceneRenderer renderer(*engine, *window, false);
    engine::ui::UiRenderer ui(renderer);
    Asset<quorvel::Runtime::IntObject>("data/Coins").SetValue(360);
    Asset<quorvel::Runtime::IntObject>("data/Keys").SetValue(2);
    // Rendering and capture happen on every run, but the PNG is written only when the environment
    // variable is set, whatever its value, so ordinary runs leave the stored screenshots alone.
    auto shoot = [&](const char* name) {
        renderer.Render();
        engine::Image picture = renderer.Capture();
        if (std::getenv("QUORVEL_WRITE_SCREENSHOTS"))
            picture.WritePng(std::string(QUORVEL_SOURCE_DIR) + "/docs/screenshots/" + name);
        return picture;
    };
    Frames(2);
    shoot("hud.png");
    Tap("Hud/SettingsButton");
    Seconds(0.4f);
    shoot("settings.png");
    // The second tap on the button closes the drop-down, keeping it out of the win screen's
    // picture.
    Tap("Hud/SettingsButton");
    OpenWin(5, 40);
    Seconds(0.5f);
    // Kept for the pixel check at the end, as later shots show the revive screen.
    engine::Image win = shoot("win-screen.png");
    Get<quorvel::Runtime::UI::Menu>("Menus/Revive").Open();
    Seconds(2.0f);
    shoot("revive-screen.png");
    // Column 270 is the middle of the 540 pixel width. The check below only asks that this pixel
    // is not pure black, so it catches an empty picture, not a wrong layout.
    const auto title = win.Pixel(270, 150);
    EXPECT_GT(title.r + title.g + title.b, 0);
}

} // namespace
