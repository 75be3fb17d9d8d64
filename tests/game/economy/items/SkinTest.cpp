// A skin's decorations by bone: the first entry of a bone counts, a disabled one is never found.
#include "game/economy/items/Skin.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using Game::Scripts::Runtime::Items::BodypartDecoration;
using Game::Scripts::Runtime::Items::Skin;

namespace {

TEST(SkinTest, DecorationsAreFoundByBoneFirstEntryWinsAndDisabledOnesAreNot) {
    engine::Engine engine;
    engine::LogCapture log;
    // The process id in the folder name keeps test processes that run side by side from sharing a
    // folder.
    const auto dir = std::filesystem::temp_directory_path() / ("quorvel-skin-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The build lists no scenes and no preloads, so the skin under test comes solely from the text
    // given to LoadAssetText.
    std::ofstream(dir / "build.json") << R"({"scenes": [], "preload": []})";
    engine::AssetDatabase db(dir.string());
    Skin& skin =
        dynamic_cast<Skin&>(db.LoadAssetText("tests/Skin", R"({"type": "Skin", "fields": {"_decorations": [
        {"bone": "Head", "localPosition": [0, 1, 0]},
        {"bone": "Head", "localPosition": [0, 2, 0]},
        {"bone": "LeftHand", "enabled": false}]}})"));
    std::filesystem::remove_all(dir);
    // The repeated Head entry is reported in the log and dropped. The two entries differ in y, 1
    // against 2, so the value read below tells which one was kept.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Duplicated entry with key Head"));
    BodypartDecoration found;
    ASSERT_TRUE(skin.TryGetDecoration(engine::HumanBodyBones::Head, found));
    EXPECT_EQ(found.localPosition.y, 1.0f);
    // LeftHand has an entry, but it is disabled; Hips has no entry. Both lookups give false.
    EXPECT_FALSE(skin.TryGetDecoration(engine::HumanBodyBones::LeftHand, found));
    EXPECT_FALSE(skin.TryGetDecoration(engine::HumanBodyBones::Hips, found));
    EXPECT_EQ(Skin::None().Name(), "DefaultSkin");
    EXPECT_EQ(Skin::None().MainMaterial(), nullptr);
}

} // namespace
