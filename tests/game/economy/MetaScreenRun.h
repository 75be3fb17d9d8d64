// One run of the game for the meta-game screens (daily bonus, chests, try items, bonus offers):
// the shipped content and saves in a given data folder, one screen prefab on a phone screen,
// driven through the scripted pointer as a player's taps are.
#pragma once

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Clock.h"
#include "engine/platform/InputState.h"
#include "engine/platform/Screen.h"
#include "engine/render/Image.h"
#include "engine/render/RenderError.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Window.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"
#include "foundation/data/IntObject.h"
#include "game/economy/items/Weapon.h"
#include "game/integrations/AdsManager.h"
#include "game/saving/InventorySave.h"
#include "game/saving/ItemsSave.h"
#include "saving/SaveSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <unistd.h>
#include <vector>

namespace metatest {

using namespace engine;
using namespace Game::Scripts::Runtime;
constexpr float FRAME = 1.0f / 60.0f;

// Closed menus are inactive: found from the screen's root.
inline GameObject& ObjectUnder(const std::string& root, const std::string& path) {
    GameObject* screen = GameObject::Find(root);
    Transform* t = screen ? screen->transform().Find(path) : nullptr;
    if (!t) throw std::logic_error("no object " + root + "/" + path);
    return t->gameObject();
}
inline Vector2 CentreOf(ui::RectTransform& rect) {
    Vector3 c[4];
    rect.GetWorldCorners(c);
    return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}

struct ScreenRun {
    std::unique_ptr<AssetDatabase> db;
    std::unique_ptr<Engine> engine;
    std::string root;

    // before runs once the saves are loaded and before the screen exists (set the clock, values).
    ScreenRun(const std::filesystem::path& data, const std::string& prefab, std::string rootName,
              const std::function<void(ScreenRun&)>& before = {})
        : root(std::move(rootName)) {
        Application::SetPersistentDataPath(data.string());
        engine = std::make_unique<Engine>();
        db = std::make_unique<AssetDatabase>(QUORVEL_CONTENT_DIR);
        Screen::SetSize(1080, 1920);
        Asset<quorvel::Runtime::Saving::SaveSystem>("saving/SaveSystem").Initialize();
        // The weapon and skin controllers record what is equipped; the screens alone need a stand-in.
        auto& inventory = Asset<Saving::InventorySave>("saving/InventorySave");
        inventory.itemChangeRequested.Add([&inventory](Items::Item* item, bool temporary) {
            if (!item || temporary) return;
            if (dynamic_cast<Items::Weapon*>(item))
                inventory.SetCurrentWeapon(item);
            else
                inventory.SetCurrentSkin(item);
        });
        if (before) before(*this);
        GameObject::Create("EventSystem").AddComponent<ui::EventSystem>();
        GameObject::Create("Ads").AddComponent<Game::Integrations::AdsManager>();
        db->FindPrefab(prefab)->Instantiate();
        Frames(2);
    }
    ~ScreenRun() {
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
    template <typename T> T& Asset(const std::string& path) {
        T* found = db->Find<T>(path);
        if (!found) throw std::logic_error("no asset " + path);
        return *found;
    }
    quorvel::Runtime::IntObject& Coins() { return Asset<quorvel::Runtime::IntObject>("data/Coins"); }

    GameObject& At(const std::string& path) const { return ObjectUnder(root, path); }
    bool Shown(const std::string& path) const { return At(path).ActiveInHierarchy(); }
    template <typename T> T& Get(const std::string& path) const { return *At(path).GetComponent<T>(); }
    Vector2 Centre(const std::string& path) const { return CentreOf(Get<ui::RectTransform>(path)); }
    void Play(const std::vector<PointerSample>& samples) {
        InputState::QueuePointer(samples);
        Frames(static_cast<int>(samples.size()) + 1);
    }
    void Tap(const std::string& path) { Play(InputState::Tap(Centre(path))); }
};

// The run's screens drawn offscreen at 540x960; with QUORVEL_WRITE_SCREENSHOTS set each shot is
// also written to docs/screenshots.
class ScreenCamera {
public:
    // False where there is no offscreen OpenGL 3.3 context (why says so; the test skips).
    bool Open(ScreenRun& run, std::string& why) {
        try {
            _window = Window::OpenOffscreen(540, 960);
        } catch (const RenderError& e) {
            why = std::string("no offscreen OpenGL 3.3 context: ") + e.what();
            return false;
        }
        Screen::SetSize(540, 960);
        _renderer = std::make_unique<SceneRenderer>(*run.engine, *_window, false);
        _ui = std::make_unique<ui::UiRenderer>(*_renderer);
        return true;
    }
    engine::Image Shoot(const std::string& name) {
        _renderer->Render();
        engine::Image picture = _renderer->Capture();
        if (std::getenv("QUORVEL_WRITE_SCREENSHOTS"))
            picture.WritePng(std::string(QUORVEL_SOURCE_DIR) + "/docs/screenshots/" + name);
        return picture;
    }

private:
    std::unique_ptr<Window> _window;
    std::unique_ptr<SceneRenderer> _renderer;
    std::unique_ptr<ui::UiRenderer> _ui;
};

class MetaScreenFixture : public ::testing::Test {
protected:
    std::filesystem::path data;
    LogCapture log;
    explicit MetaScreenFixture(const std::string& name = "meta")
        : data(std::filesystem::temp_directory_path() /
               ("quorvel-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(data);
    }
    ~MetaScreenFixture() override { std::filesystem::remove_all(data); }
};

} // namespace metatest
