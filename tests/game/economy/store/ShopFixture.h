// The shipped shop and upgrade screens over the shipped items, stats and saves, in a fresh data
// folder, driven through the scripted pointer as a player's taps and swipes are.
#pragma once

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platform/InputState.h"
#include "engine/platform/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "foundation/data/IntObject.h"
#include "game/economy/items/Item.h"
#include "game/economy/items/Weapon.h"
#include "game/integrations/AdsManager.h"
#include "game/saving/InventorySave.h"
#include "game/saving/ItemsSave.h"
#include "saving/SaveSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace shoptest {

using namespace engine;
using namespace Game::Scripts::Runtime;
constexpr float FRAME = 1.0f / 60.0f;

// One run of the game: content, saves loaded from the data folder, the screens on a phone screen.
struct GameRun {
    std::unique_ptr<AssetDatabase> db;
    std::unique_ptr<Engine> engine;

    explicit GameRun(const std::filesystem::path& data) {
        Application::SetPersistentDataPath(data.string());
        // Prefab templates are built in the engine, so it comes first.
        engine = std::make_unique<Engine>();
        db = std::make_unique<AssetDatabase>(QUORVEL_CONTENT_DIR);
        Screen::SetSize(1080, 1920);
        db->Find<quorvel::Runtime::Saving::SaveSystem>("saving/SaveSystem")->Initialize();
        // The weapon and skin controllers record what is equipped; the screens alone need a stand-in.
        auto& inventory = *db->Find<Saving::InventorySave>("saving/InventorySave");
        inventory.itemChangeRequested.Add([&inventory](Items::Item* item, bool) {
            if (!item) return;
            if (dynamic_cast<Items::Weapon*>(item))
                inventory.SetCurrentWeapon(item);
            else
                inventory.SetCurrentSkin(item);
        });
        GameObject::Create("EventSystem").AddComponent<ui::EventSystem>();
        GameObject::Create("Ads").AddComponent<Game::Integrations::AdsManager>();
        db->FindPrefab("ui/store/Screens")->Instantiate();
        Frames(2);
    }
    ~GameRun() {
        if (auto* s = quorvel::Runtime::Saving::SaveSystem::Instance()) s->Destruct();
        engine->Shutdown();
        db.reset();
        engine.reset();
        Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->Frame(FRAME);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / FRAME + 0.5f)); }
    template <typename T> T& Asset(const std::string& path) { return *db->Find<T>(path); }
    quorvel::Runtime::IntObject& Coins() { return Asset<quorvel::Runtime::IntObject>("data/Coins"); }

    static GameObject& At(const std::string& path) {
        GameObject* screens = GameObject::Find("Screens");
        Transform* t = screens ? screens->transform().Find(path) : nullptr;
        if (!t) throw std::logic_error("no object Screens/" + path);
        return t->gameObject();
    }
    template <typename T> static T& Get(const std::string& path) { return *At(path).GetComponent<T>(); }
    static Vector2 Centre(const std::string& path) {
        Vector3 c[4];
        Get<ui::RectTransform>(path).GetWorldCorners(c);
        return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }
    void Play(const std::vector<PointerSample>& samples) {
        InputState::QueuePointer(samples);
        Frames(static_cast<int>(samples.size()) + 1);
    }
    void Tap(const std::string& path) { Play(InputState::Tap(Centre(path))); }
};

class ShopFixture : public ::testing::Test {
protected:
    std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("quorvel-shop-" + std::to_string(::getpid()));
    LogCapture log;
    ShopFixture() { std::filesystem::remove_all(data); }
    ~ShopFixture() override { std::filesystem::remove_all(data); }
};

} // namespace shoptest
