// F5's reload on the shipped content (copied, so the test can edit a level): a good edit shows
// after the reload, a bad one is a content error naming the file and the level keeps running.
#include "app/game/LevelReload.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "scenes/SceneHandle.h"
#include "scenes/WorldGraphManager.h"
#include "tests/support/RenderFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
using quorvel::Runtime::SceneManagement::WorldGraphManager;

namespace {

// Looks only at the root objects of the loaded level, and gives false while no level is loaded. An
// object already marked for destruction doesn't count, so a leftover of a replaced level can't
// pass for one in the new level.
bool InLevel(const std::string& name) {
    auto scene = WorldGraphManager::LoadedScene();
    if (!scene) return false;
    for (engine::GameObject* root : scene->GetRootGameObjects())
        if (root->Name() == name && !root->IsDestroying()) return true;
    return false;
}

} // namespace

TEST(LevelReload, GoodEditShowsAndBadEditKeepsTheLevelRunning) {
    fs::path dir = fs::temp_directory_path() / ("quorvel-reload-" + std::to_string(::getpid()));
    // A process id can come round again, so a folder left by an earlier run is cleared before the
    // copy.
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(QUORVEL_CONTENT_DIR, dir / "content", fs::copy_options::recursive);
    {
        engine::Engine engine;
        engine::Application::SetPersistentDataPath((dir / "data").string());
        engine::AssetDatabase db((dir / "content").string());
        db.InstallSceneLoading();
        LevelReload reload(db);
        engine::SceneManager::LoadScene(db.Build().scenes.front());
        // The level is not expected to be there right after the first scene loads, so up to ten
        // frames are run until it appears.
        for (int i = 0; i < 10 && !WorldGraphManager::LoadedScene(); ++i)
            engine.Frame(1.0f / 60);
        ASSERT_TRUE(WorldGraphManager::LoadedScene());
        std::string path = WorldGraphManager::LoadedLevelHandle()->BuildPath();
        fs::path file = dir / "content" / path;
        nlohmann::json level;
        std::ifstream(file) >> level;

        level["objects"].push_back({{"name", "Edited In"}});
        // The temporary stream closes at the end of the statement, so the whole text is on disk
        // before the reload reads it.
        std::ofstream(file) << level.dump(1);
        std::string error;
        ASSERT_TRUE(reload.ReloadCurrentLevel(error)) << error;
        for (int i = 0; i < 5; ++i)
            engine.Frame(1.0f / 60);
        EXPECT_TRUE(InLevel("Edited In"));
        // Taken after the good reload, this handle and the scene count are the baseline that both
        // failed reloads below must leave unchanged.
        engine::Scene running = *WorldGraphManager::LoadedScene();
        int scenes = engine::SceneManager::SceneCount();

        // The triple braces make an array holding one object; with one pair fewer, "components"
        // would be the object itself.
        level["objects"].push_back({{"name", "Broken"}, {"components", {{{"type", "Nope"}}}}});
        std::ofstream(file) << level.dump(1);
        EXPECT_FALSE(reload.ReloadCurrentLevel(error));
        // The broken object was pushed last, so its index is the size less one: with 3 shipped
        // objects, "Edited In" is 3, "Broken" is 4 and the error names /objects/4.
        size_t last = level["objects"].size() - 1;
        EXPECT_EQ(error,
                  path + ": /objects/" + std::to_string(last) + "/components/0/type: unknown type 'Nope'");
        std::ofstream(file) << "{\"objects\": [";
        EXPECT_FALSE(reload.ReloadCurrentLevel(error));
        // A result of 0 from rfind with start 0 means the error begins with the path. The rest is
        // matched only by a phrase, which leaves the parser's exact wording free.
        EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
        EXPECT_NE(error.find("malformed JSON"), std::string::npos) << error;
        // A restart that was wrongly queued would get these frames to take effect before the
        // checks.
        for (int i = 0; i < 5; ++i)
            engine.Frame(1.0f / 60);
        EXPECT_EQ(*WorldGraphManager::LoadedScene(), running) << "the level was not restarted";
        EXPECT_EQ(engine::SceneManager::SceneCount(), scenes) << "the trial scene is gone";
        EXPECT_TRUE(InLevel("Edited In"));
        EXPECT_EQ(engine::GameObject::Find("Broken"), nullptr);
        engine.Shutdown();
    }
    fs::remove_all(dir);
}

TEST(LevelReload, ErrorShowsOverTheTopOfTheScreen) {
    QUORVEL_REQUIRE_GL(window, 320, 240);
    engine::Engine engine;
    rendertest::MakeCamera({0, 0, -5}, {0, 0, 0}, {0, 0, 0, 1});
    engine::SceneRenderer renderer(engine, *window, false);
    std::string error = "scenes/levels/Level1.scene.json: /objects/3/components/0/type: unknown type 'Nope'";
    // The error is captured by reference, so clearing the string further down changes what the
    // next capture draws without binding again.
    renderer.onDraw2D.Add([&](engine::Batch2D& batch) { LevelReload::DrawError(batch, error); });
    engine::Image shown = renderer.Capture();
    shown.WritePng(rendertest::OutputPath("quorvel-reload-error.png"));
    int red = 0, white = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 320; ++x) {
            engine::Color32 c = shown.Pixel(x, y);
            // Each comparison adds 0 or 1. The two colour ranges can't overlap, so a pixel of the
            // lettering never counts towards the band.
            red += c.r > 60 && c.g < 30 && c.b < 30;
            white += c.r > 200 && c.g > 200 && c.b > 200;
        }
    // That is 6400 of the 19200 pixels scanned, as many as 20 full rows.
    EXPECT_GT(red, 320 * 20) << "a band over the top";
    EXPECT_GT(white, 100) << "with the message in it";
    EXPECT_EQ(shown.Pixel(160, 200), (engine::Color32{0, 0, 0, 255})) << "the game below is left alone";
    error.clear();
    shown = renderer.Capture();
    EXPECT_EQ(shown.Pixel(160, 5), (engine::Color32{0, 0, 0, 255})) << "gone once a reload works";
}
