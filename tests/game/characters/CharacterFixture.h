// The shipped characters in a test: the characters folder with the assets its prefabs name,
// a ground to stand on, and helpers to spawn a prefab and step the real physics.
#pragma once

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/events/EventObject.h"
#include "game/characters/ActiveRagdoll.h"
#include "game/characters/Character.h"
#include "game/characters/DamagableCharacter.h"
#include "game/characters/DamageDealer.h"
#include "game/characters/GameLayers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

namespace chartest {

namespace fs = std::filesystem;

// Builds a content folder in the system's temp directory and owns it: the constructor fills it,
// the destructor deletes it. Whatever reads from Dir() has to be done before this object goes.
class CharacterContent {
public:
    static constexpr const char* INVENTORY = R"({"type": "InventorySave", "fields": {
        "_saveID": {"idType": "GUID", "_GUID": "5408fc8d-3cef-4c40-be36-2e4bd41cdb62"},
        "_currentSkin": {"key": "current_skin"}}})";

    explicit CharacterContent(const std::map<std::string, std::string>& extra = {}) {
        // The process id keeps test programs that run side by side apart. Within one process the
        // path is always the same, so two of these must not live at once: the second would wipe
        // the first one's folder.
        _dir = fs::temp_directory_path() / ("quorvel-game-characters-" + std::to_string(::getpid()));
        fs::remove_all(_dir);
        const fs::path from(QUORVEL_CONTENT_DIR);
        // The characters' hit, death and win sounds are audio events.
        for (const char* folder : {"characters", "materials", "items/skins", "items/decorations",
                                   "items/materials", "items/icons", "audio"}) {
            // Makes the parents too: "items/skins" needs "items" to exist before the copy. The
            // copy then fills the existing folder with the source's contents.
            fs::create_directories(_dir / folder);
            fs::copy(from / folder, _dir / folder, fs::copy_options::recursive);
        }
        // Opening an ofstream does not create folders, so they are made before the files are
        // written.
        fs::create_directories(_dir / "data");
        fs::create_directories(_dir / "settings");
        fs::create_directories(_dir / "saving");
        fs::copy(from / "data" / "Keys.asset.json", _dir / "data" / "Keys.asset.json");
        fs::copy(from / "settings" / "Physics.asset.json", _dir / "settings" / "Physics.asset.json");
        // The hero's skin comes from the inventory save; this one has no items save behind it, so
        // it names no skin until a test equips one.
        std::ofstream(_dir / "saving" / "InventorySave.asset.json") << INVENTORY;
        // The unnamed stream closes at the end of the statement, so the text is on disk before a
        // database opens the folder.
        std::ofstream(_dir / "build.json") << R"({"scenes": [], "preload": []})";
        // Written last, so an entry with the path of a file already there replaces it, the
        // inventory save included.
        for (const auto& [path, text] : extra) {
            fs::create_directories((_dir / path).parent_path());
            std::ofstream(_dir / path) << text;
        }
    }
    ~CharacterContent() { fs::remove_all(_dir); }
    std::string Dir() const { return _dir.string(); }

private:
    fs::path _dir;
};

class CharacterFixture : public ::testing::Test {
protected:
    static constexpr float STEP = 0.01f;

    // Members are built in the order they are declared, not as listed here: `content` has to come
    // before `db`, which takes its folder.
    explicit CharacterFixture(const std::map<std::string, std::string>& extra = {})
        : content(extra), db(content.Dir()) {
        // The physics step equals the frame length used by Run.
        engine::Time::SetFixedDeltaTime(STEP);
    }

    engine::GameObject& Ground() {
        auto& go = engine::GameObject::Create("Ground");
        go.SetLayer(Game::Characters::GameLayers::GROUND);
        // The box is 1 m high and centred half a metre down, so its top face lies at y = 0 and
        // heights in the tests are heights above the ground.
        go.transform().SetPosition({0, -0.5f, 0});
        go.AddComponent<engine::BoxCollider>().SetSize({60, 1, 60});
        return go;
    }

    // A prefab instance, started (its modules set up) by one frame.
    Game::Characters::Character& Spawn(const char* prefab, const engine::Vector3& at) {
        // The name must be a prefab in the copied folders with a Character on its root object,
        // since both results are dereferenced below.
        engine::Prefab* p = db.FindPrefab(prefab);
        EXPECT_NE(p, nullptr) << prefab;
        engine::GameObject& root = p->Instantiate(at, engine::Quaternion::Identity());
        auto* character = root.GetComponent<Game::Characters::Character>();
        EXPECT_NE(character, nullptr) << prefab;
        return *character;
    }

    void Run(float seconds) {
        // Rounded to the nearest whole step, as a quotient just under 50 would otherwise run 49.
        for (int i = 0; i < int(seconds / STEP + 0.5f); ++i)
            engine.Frame(STEP);
    }

    template <typename T> T& Asset(const char* path) {
        // The path must name an asset of type T, which is dereferenced on return.
        T* asset = db.Find<T>(path);
        EXPECT_NE(asset, nullptr) << path;
        return *asset;
    }

    // Counts the raisings of an event asset.
    struct Counter {
        int count = 0;
        // The lambda holds this Counter's address, so a Counter has to stay where it was made and
        // must not be copied or moved while it is bound.
        quorvel::Runtime::Callback<> callback{[this] { ++count; }};
    };
    // The counter must outlive the last raising of the event, which writes into it.
    void Count(const char* eventPath, Counter& counter) {
        Asset<quorvel::Runtime::EventObject<>>(eventPath).BindEvent(counter.callback);
    }

    static Game::Characters::DamagableCharacter& Damagable(Game::Characters::Character& c) {
        return c.GetModule<Game::Characters::DamagableCharacter>();
    }
    static Game::Characters::ActiveRagdoll& Body(Game::Characters::Character& c) {
        return c.GetModule<Game::Characters::ActiveRagdoll>();
    }

    // Destruction runs in reverse: the database goes first, then its folder, then the log capture,
    // and the engine last.
    engine::Engine engine;
    engine::LogCapture log;
    CharacterContent content;
    engine::AssetDatabase db;
};

} // namespace chartest
