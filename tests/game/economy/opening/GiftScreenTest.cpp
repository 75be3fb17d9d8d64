// The gift screens on the shipped test screen, over the shipped items and saves: what opens for no
// gift, a gift under way and a complete one, the unwrapping, taking and declining.
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "foundation/data/IntObject.h"
#include "game/economy/items/Item.h"
#include "game/economy/opening/ItemMenus.h"
#include "game/economy/opening/ItemOpener.h"
#include "game/integrations/RewardAdButton.h"
#include "game/saving/InventorySave.h"
#include "game/saving/ItemsSave.h"
#include "saving/SaveSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace Game::Scripts::Runtime;

namespace {

constexpr float FRAME = 0.02f;

// Members are built in the order written and destroyed in reverse: the engine comes first, then
// the database, then the references to assets found in it. A failed Find would be dereferenced
// here, so the asset paths must exist in the content folder.
struct GiftScreen : ::testing::Test {
    engine::Engine engine;
    engine::LogCapture log;
    std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("quorvel-gift-" + std::to_string(::getpid()));
    engine::AssetDatabase db{QUORVEL_CONTENT_DIR};
    Items::ItemOpener& opener = *db.Find<Items::ItemOpener>("items/ItemOpener");
    Saving::ItemsSave& items = *db.Find<Saving::ItemsSave>("saving/ItemsSave");
    Saving::InventorySave& inventory = *db.Find<Saving::InventorySave>("saving/InventorySave");
    quorvel::Runtime::IntObject& completed = *db.Find<quorvel::Runtime::IntObject>("data/CompletedLevels");

    GiftScreen() {
        std::filesystem::remove_all(dataDir);
        // The old folder is removed first and the path set before the save system is initialized,
        // so that a test does not start from files left by another one.
        engine::Application::SetPersistentDataPath(dataDir.string());
        db.Find<quorvel::Runtime::Saving::SaveSystem>("saving/SaveSystem")->Initialize();
        db.InstallSceneLoading();
        auto scenes = engine::SceneManager::BuildList();
        // The scene is appended to a copy of the build list, and the copy is set back before the
        // scene is loaded by the same path.
        scenes.push_back("ui/GiftScreen.scene.json");
        engine::SceneManager::SetBuildList(scenes);
        engine::SceneManager::LoadScene("ui/GiftScreen.scene.json", engine::LoadSceneMode::Additive);
        engine.Frame(FRAME);
    }
    ~GiftScreen() override { std::filesystem::remove_all(dataDir); }

    // Closed menus are inactive objects: found from the screen's root.
    static engine::GameObject& At(const std::string& path) {
        engine::GameObject* screen = engine::GameObject::Find("GiftScreen");
        // The root is already at hand, so its name is cut from the path: "GiftScreen/Menus/Open"
        // is looked up as "Menus/Open". Paths passed in must therefore start with "GiftScreen/".
        engine::Transform* found =
            screen ? screen->transform().Find(path.substr(std::string("GiftScreen/").size())) : nullptr;
        // A mistyped path ends the test with the path in the message instead of a null
        // dereference.
        if (!found) throw std::runtime_error("no object " + path);
        return found->gameObject();
    }
    static bool Open(const std::string& path) { return At(path).ActiveSelf(); }
    // Plays the end of a level. The count is set before the opener reads it, and Gift is activated
    // last, so the screen opens over a gift and a progress that are already decided.
    void ClearLevel(int levels) {
        completed.SetValue(levels);
        opener.BeforeLevelCleared();
        At("GiftScreen/Gift").SetActive(true);
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest whole frame, since 0.02 is not exact as a float: 1
        // second gives 50 frames and 2.2 seconds give 110.
        for (int i = 0; i < int(seconds / FRAME + 0.5f); ++i)
            engine.Frame(FRAME);
    }
};

TEST_F(GiftScreen, WithNothingLeftToGiveTheScreenPassesToTheNextMenu) {
    // With each item already owned the opener has nothing to choose, and the screen must go
    // straight to Next.
    for (auto& item : items.Items())
        item->opened = true;
    ClearLevel(3);
    EXPECT_FALSE(opener.HasItem());
    EXPECT_TRUE(Open("GiftScreen/Next"));
    EXPECT_FALSE(Open("GiftScreen/Menus/Progress"));
    EXPECT_FALSE(Open("GiftScreen/Menus/Open"));
}

TEST_F(GiftScreen, AGiftUnderWayShowsItsIconAndFillsTheBar) {
    ClearLevel(3); // milestones 2, 4: half way
    ASSERT_TRUE(opener.HasItem());
    // Three levels are one step into the span from 2 to 4: (3 - 2) / (4 - 2) = 0.5.
    EXPECT_FLOAT_EQ(opener.openingProgress, 0.5f);
    EXPECT_TRUE(Open("GiftScreen/Menus/Progress"));
    EXPECT_FALSE(Open("GiftScreen/Menus/Open"));
    EXPECT_FALSE(Open("GiftScreen/Next"));
    EXPECT_EQ(At("GiftScreen/Menus/Progress/Icon").GetComponent<engine::ui::Image>()->GetSprite(),
              opener.OpeningItem()->GetIcon());
    auto& bar = *At("GiftScreen/Menus/Progress/Bar").GetComponent<engine::ui::Slider>();
    // The bar opens empty and climbs to the opener's 0.5 during the frames run next.
    EXPECT_FLOAT_EQ(bar.Value(), 0.0f);
    Run(1.0f);
    EXPECT_FLOAT_EQ(bar.Value(), 0.5f);
}

TEST_F(GiftScreen, ACompleteGiftIsUnwrappedAndTakenForTheVideo) {
    ClearLevel(1);
    Items::Item* gift = opener.OpeningItem();
    ASSERT_NE(gift, nullptr);
    // Gift is switched off between the levels so that SetActive(true) in the second ClearLevel is
    // a real change and opens the screen again.
    At("GiftScreen/Gift").SetActive(false);
    ClearLevel(2);
    EXPECT_EQ(opener.OpeningItem(), gift);
    // The first milestone is 2, so two levels give 2 / 2 = 1. The gift drawn after level 1 is
    // kept, not drawn again.
    EXPECT_FLOAT_EQ(opener.openingProgress, 1.0f);
    EXPECT_TRUE(Open("GiftScreen/Menus/Progress"));
    EXPECT_TRUE(Open("GiftScreen/Menus/Open"));
    EXPECT_FLOAT_EQ(At("GiftScreen/Menus/Progress/Bar").GetComponent<engine::ui::Slider>()->Value(), 0.0f);
    auto& take = *At("GiftScreen/Menus/Open/Take").GetComponent<Game::Integrations::RewardAdButton>();
    EXPECT_EQ(take.PlacementName(), "get_gift");

    // The decline button waits; the box shakes, shrinks away and the item springs up.
    EXPECT_FALSE(Open("GiftScreen/Menus/Open/NoThanks"));
    // The icon starts at scale 0, hidden until the box has gone.
    EXPECT_EQ(At("GiftScreen/Menus/Progress/Icon").transform().LocalScale().x, 0.0f);
    // Long enough for the whole reveal and for the delayed decline button.
    Run(2.2f);
    EXPECT_TRUE(Open("GiftScreen/Menus/Open/NoThanks"));
    EXPECT_TRUE(Open("GiftScreen/Menus/Open/Sparkle"));
    EXPECT_NEAR(At("GiftScreen/Menus/Open/Box").transform().LocalScale().x, 0.0f, 1e-4);
    EXPECT_NEAR(At("GiftScreen/Menus/Progress/Icon").transform().LocalScale().x, 1.0f, 1e-3);

    std::vector<Items::Item*> equipped;
    // Only lasting requests are recorded; temporary ones are passed over. The list must end up
    // holding the gift exactly once.
    inventory.itemChangeRequested.Add([&](Items::Item* item, bool temporary) {
        if (!temporary) equipped.push_back(item);
    });
    // No video, no gift: the press asks the ads for one, and there is none here.
    take.GetButton()->OnClick().Invoke();
    EXPECT_FALSE(gift->opened);
    // The video paid.
    At("GiftScreen/Menus/Open").GetComponent<Items::ItemOpenMenu>()->OpenItem();
    EXPECT_TRUE(gift->opened);
    EXPECT_EQ(equipped, std::vector<Items::Item*>{gift});
    EXPECT_FALSE(opener.HasItem());
    EXPECT_TRUE(Open("GiftScreen/Next"));
}

TEST_F(GiftScreen, DecliningLosesTheGiftAndTheNextLevelDrawsAgain) {
    ClearLevel(2);
    Items::Item* gift = opener.OpeningItem();
    ASSERT_NE(gift, nullptr);
    // The click is invoked on the button directly, so the test need not wait for the delayed
    // button to appear.
    At("GiftScreen/Menus/Open/NoThanks").GetComponent<engine::ui::Button>()->OnClick().Invoke();
    EXPECT_FALSE(gift->opened);
    EXPECT_FALSE(opener.HasItem());
    EXPECT_TRUE(Open("GiftScreen/Next"));
    ClearLevel(3);
    // Only the presence of a gift is checked. The declined item is still closed, so the test does
    // not demand a different one.
    EXPECT_TRUE(opener.HasItem());
}

} // namespace
