// The shipped levels as a player sees and hears them: the bot plays a few levels through the real
// physics with its own swipes; in every frame the hero's hips project inside the screen, clear of
// its edges, through the main camera that the level's camera rig drives, and the fights raise the
// game's sound events.
#include "app/game/Autoplay.h"
#include "app/game/LevelSelect.h"
#include "app/game/Replay.h"

#include "audio/AudioEvent.h"
#include "cameras/CameraRig.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "foundation/events/EventObject.h"
#include "game/characters/ActiveRagdoll.h"
#include "game/characters/DamagableCharacter.h"
#include "game/characters/Enemy.h"
#include "game/characters/Player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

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
    int shaking = 0;     // frames the camera rig was shaking
    std::string outside; // the first frame the hips left the screen, if they did
};

// What every sound event of the game was raised for while it lives.
class SoundCount {
public:
    explicit SoundCount(engine::AssetDatabase& db) {
        for (const char* name : {"Hit", "Death", "Explosion", "Saw", "Pickup", "Win", "Lose"}) {
            auto* event = db.Find<quorvel::Runtime::Audio::AudioEvent>(std::string("audio/events/") + name);
            EXPECT_NE(event, nullptr) << name;
            if (!event) continue;
            _bound.push_back(
                {event, std::make_unique<Callback>([this, name](const AudioEventData&) { ++counts[name]; })});
            event->BindEvent(*_bound.back().second);
        }
    }
    ~SoundCount() {
        for (auto& [event, callback] : _bound)
            event->UnbindEvent(*callback);
    }
    std::map<std::string, int> counts;

private:
    using AudioEventData = quorvel::Runtime::Audio::AudioEventData;
    using Callback = quorvel::Runtime::Callback<const AudioEventData&>;
    std::vector<std::pair<quorvel::Runtime::Audio::AudioEvent*, std::unique_ptr<Callback>>> _bound;
};

// The shipped game from a fresh save folder, opened at level N of the world graph, as
// `game --level N` opens it.
struct ShippedGame {
    engine::Engine engine;
    bool dataPathSet;
    engine::AssetDatabase db{QUORVEL_CONTENT_DIR};

    ShippedGame(int level, const fs::path& dataDir)
        : dataPathSet((engine::Application::SetPersistentDataPath(dataDir.string()), true)) {
        Replay::Seed(1);
        db.InstallSceneLoading();
        engine::SceneManager::LoadScene(db.Build().scenes.front());
        std::string whyNot;
        EXPECT_TRUE(LevelSelect::StartAt(level, whyNot)) << whyNot;
    }
    ~ShippedGame() { engine.Shutdown(); }
};

Seen PlayLevel(int level, const fs::path& dataDir, std::map<std::string, int>& sounds) {
    Seen seen;
    ShippedGame game(level, dataDir);
    engine::Engine& engine = game.engine;
    engine::AssetDatabase& db = game.db;
    {
        SoundCount count(db);
        Autoplay bot(engine, db, 1, "");
        const int limit = int((Autoplay::RETRIES + 1) * (Autoplay::LEVEL_TIMEOUT + 5) / FRAME);
        for (int i = 0; i < limit && !engine::Application::IsQuitRequested(); ++i) {
            engine.Frame(FRAME);
            if (auto* rig = quorvel::Runtime::Cameras::CameraRig::current(); rig && rig->shaking())
                ++seen.shaking;
            engine::Transform* hips = HeroHips();
            engine::Camera* camera = engine::Camera::Main();
            if (!hips || !camera) continue;
            const engine::Vector3 p = camera->WorldToViewportPoint(hips->Position());
            ++seen.frames;
            seen.left = std::min(seen.left, p.x), seen.right = std::max(seen.right, p.x);
            seen.bottom = std::min(seen.bottom, p.y), seen.top = std::max(seen.top, p.y);
            const bool inside =
                p.z > 0 && p.x >= MARGIN && p.x <= 1 - MARGIN && p.y >= MARGIN && p.y <= 1 - MARGIN;
            if (!inside && seen.outside.empty())
                seen.outside = "frame " + std::to_string(i) + ": (" + std::to_string(p.x) + ", " +
                               std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
        }
        seen.cleared = bot.Finish();
        for (auto& [name, n] : count.counts)
            sounds[name] += n;
    }
    return seen;
}

// The hero killed, revived as a rewarded video would, and killed again with no revive left: the
// lose path.
void LoseLevel(int level, const fs::path& dataDir, std::map<std::string, int>& sounds) {
    ShippedGame game(level, dataDir);
    engine::Engine& engine = game.engine;
    engine::AssetDatabase& db = game.db;
    auto kill = [] {
        for (auto* player : engine::GameObject::FindObjectsOfType<Game::Characters::Player>())
            if (auto* damage = player->owner->baseModules().damagableCharacter.Get()) {
                Game::Characters::DamageResult result;
                damage->TakeDamage(Game::Characters::Damage::Max, result);
            }
    };
    {
        SoundCount count(db);
        for (int i = 0; i < 240; ++i) {
            engine.Frame(FRAME);
            if (i == 60) kill();
            if (i == 90) db.Find<quorvel::Runtime::EventObject<>>("characters/events/Revive")->Invoke();
            if (i == 150) kill();
        }
        sounds["Lose"] += count.counts["Lose"];
    }
}

// A spike pit, platforms stacked into a tower, saws, barrels, and the level with every hazard.
constexpr int LEVELS[] = {4, 9, 11, 13, 15};

struct HeroInView : ::testing::Test {
    static inline std::map<int, Seen> seen;
    static inline std::map<std::string, int> sounds;
    static void SetUpTestSuite() {
        fs::path dir = fs::temp_directory_path() / ("quorvel-inview-" + std::to_string(::getpid()));
        for (int level : LEVELS) {
            fs::remove_all(dir);
            seen[level] = PlayLevel(level, dir, sounds);
        }
        fs::remove_all(dir);
        LoseLevel(2, dir, sounds);
        fs::remove_all(dir);
    }
};

} // namespace

TEST_F(HeroInView, TheCameraKeepsTheHeroOnScreenThroughABotPlayedLevel) {
    for (int level : LEVELS) {
        const Seen& s = seen[level];
        EXPECT_TRUE(s.cleared) << "level " << level << ": the bot did not clear it";
        EXPECT_GT(s.frames, 100) << "level " << level << ": too little play to judge";
        EXPECT_EQ(s.outside, "") << "level " << level << ": the hips left the screen";
        std::printf("level %d: %d frames, hips between x %.2f..%.2f and y %.2f..%.2f of the screen\n", level,
                    s.frames, s.left, s.right, s.bottom, s.top);
    }
}

// Sound and shake share the level runs with the view check (each test is a process of its own).
TEST_F(HeroInView, TheFightsRaiseTheirSoundsAndBlastsShakeTheCamera) {
    for (auto& [name, n] : sounds)
        std::printf("sound %s: %d\n", name.c_str(), n);
    for (const char* name : {"Hit", "Death", "Explosion", "Saw", "Win"})
        EXPECT_GT(sounds[name], 0) << name;
    EXPECT_EQ(sounds["Win"], int(std::size(LEVELS))) << "one win jingle per cleared level";
    EXPECT_EQ(sounds["Lose"], 1) << "the lost level";
    EXPECT_GT(seen[13].shaking, 0) << "the barrels went off: " << sounds["Explosion"];
    EXPECT_EQ(seen[4].shaking, 0) << "no blasts, no presses: a steady camera";
}

// Every shipped level opens framed for play: the hero and the nearest enemy are on the screen.
TEST(LevelFraming, EveryLevelOpensWithTheHeroAndTheNearestEnemyOnScreen) {
    const fs::path dir = fs::temp_directory_path() / ("quorvel-framing-" + std::to_string(::getpid()));
    const int levels = int(std::distance(
        fs::directory_iterator(fs::path(QUORVEL_CONTENT_DIR) / "scenes/levels"), fs::directory_iterator()));
    for (int level = 1; level <= levels; ++level) {
        fs::remove_all(dir);
        ShippedGame game(level, dir);
        for (int i = 0; i < 5; ++i)
            game.engine.Frame(FRAME);
        engine::Transform* hips = HeroHips();
        engine::Camera* camera = engine::Camera::Main();
        ASSERT_TRUE(hips && camera) << "level " << level;
        engine::Transform* nearest = nullptr;
        for (auto* enemy : engine::GameObject::FindObjectsOfType<Game::Characters::Enemy>()) {
            auto* ragdoll = enemy->owner ? enemy->owner->baseModules().ragdoll.Get() : nullptr;
            engine::Rigidbody* body = ragdoll ? ragdoll->PhysicsHips() : nullptr;
            if (body && (!nearest || (body->Position() - hips->Position()).Magnitude() <
                                         (nearest->Position() - hips->Position()).Magnitude()))
                nearest = &body->transform();
        }
        for (auto [what, at] : {std::pair{"hero", hips}, {"nearest enemy", nearest}}) {
            if (!at) continue;
            const engine::Vector3 p = camera->WorldToViewportPoint(at->Position());
            EXPECT_TRUE(p.z > 0 && p.x > 0.05f && p.x < 0.95f && p.y > 0.05f && p.y < 0.95f)
                << "level " << level << ": the " << what << " is at (" << p.x << ", " << p.y
                << ") of the screen";
        }
    }
    fs::remove_all(dir);
}
