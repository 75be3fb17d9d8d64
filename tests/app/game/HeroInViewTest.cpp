// The shipped levels as a player sees them: the bot plays a level through the real physics with
// its own swipes, and in every frame the hero's hips project inside the screen, clear of its
// edges, through the main camera that the level's camera rig drives.
#include "app/game/Autoplay.h"
#include "app/game/LevelSelect.h"
#include "app/game/Replay.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/characters/ActiveRagdoll.h"
#include "game/characters/Player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr float FRAME = 1.0f / 60.0f;
// How far inside each edge the hips must stay, in fractions of the screen.
constexpr float MARGIN = 0.08f;

engine::Transform* HeroHips() {
    for (auto* player : engine::GameObject::FindObjectsOfType<Game::Characters::Player>()) {
        auto* character = player->owner.Get();
        auto* ragdoll = character ? character->baseModules().ragdoll.Get() : nullptr;
        engine::Rigidbody* hips = ragdoll ? ragdoll->PhysicsHips() : nullptr;
        if (hips && !hips->gameObject().IsDestroying()) return &hips->transform();
    }
    return nullptr;
}

struct Seen {
    int frames = 0; // frames with a hero on the screen to check
    float left = 1, right = 0, bottom = 1, top = 0;
    bool cleared = false;
};

Seen PlayLevel(int level, const fs::path& dataDir) {
    Seen seen;
    engine::Engine engine;
    engine::Application::SetPersistentDataPath(dataDir.string());
    engine::AssetDatabase db(QUORVEL_CONTENT_DIR);
    Replay::Seed(1);
    db.InstallSceneLoading();
    engine::SceneManager::LoadScene(db.Build().scenes.front());
    std::string whyNot;
    EXPECT_TRUE(LevelSelect::StartAt(level, whyNot)) << whyNot;
    {
        Autoplay bot(engine, db, 1, "");
        const int limit = int((Autoplay::RETRIES + 1) * (Autoplay::LEVEL_TIMEOUT + 5) / FRAME);
        for (int i = 0; i < limit && !engine::Application::IsQuitRequested(); ++i) {
            engine.Frame(FRAME);
            engine::Transform* hips = HeroHips();
            engine::Camera* camera = engine::Camera::Main();
            if (!hips || !camera) continue;
            const engine::Vector3 p = camera->WorldToViewportPoint(hips->Position());
            ++seen.frames;
            seen.left = std::min(seen.left, p.x), seen.right = std::max(seen.right, p.x);
            seen.bottom = std::min(seen.bottom, p.y), seen.top = std::max(seen.top, p.y);
            const bool inside =
                p.z > 0 && p.x >= MARGIN && p.x <= 1 - MARGIN && p.y >= MARGIN && p.y <= 1 - MARGIN;
            if (!inside) {
                ADD_FAILURE() << "level " << level << " frame " << i << ": the hips are at (" << p.x << ", "
                              << p.y << ", " << p.z << ") of the screen";
                break;
            }
        }
        seen.cleared = bot.Finish();
    }
    engine.Shutdown();
    return seen;
}

} // namespace

// Open ground, a spike pit, platforms stacked into a tower, and the level with every hazard.
TEST(HeroInView, TheCameraKeepsTheHeroOnScreenThroughABotPlayedLevel) {
    fs::path dir = fs::temp_directory_path() / ("quorvel-inview-" + std::to_string(::getpid()));
    for (int level : {2, 4, 9, 15}) {
        fs::remove_all(dir);
        const Seen seen = PlayLevel(level, dir);
        EXPECT_TRUE(seen.cleared) << "level " << level << ": the bot did not clear it";
        EXPECT_GT(seen.frames, 300) << "level " << level << ": too little play to judge";
        std::printf("level %d: %d frames, hips between x %.2f..%.2f and y %.2f..%.2f of the screen\n", level,
                    seen.frames, seen.left, seen.right, seen.bottom, seen.top);
    }
    fs::remove_all(dir);
}
