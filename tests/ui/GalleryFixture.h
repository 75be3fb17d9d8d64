// The widgets gallery (content/gallery/Gallery.scene.json) on a phone-sized screen, driven through
// the engine's scripted pointer as a player's taps and swipes are.
#pragma once

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platform/InputState.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace galleryfixture {

using namespace engine;

constexpr float FRAME = 1.0f / 60.0f;

// The gallery's content (content/gallery and the sprites of content/ui) in a folder of its own
// whose build list names only the gallery.
class GalleryContent {
public:
    static constexpr const char* SCENE = "gallery/Gallery.scene.json";
    GalleryContent() {
        static int counter = 0;
        _dir = std::filesystem::temp_directory_path() /
               ("quorvel-gallery-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir / "ui");
        const std::filesystem::path shipped(QUORVEL_CONTENT_DIR);
        std::filesystem::copy(shipped / "gallery", _dir / "gallery",
                              std::filesystem::copy_options::recursive);
        std::filesystem::copy(shipped / "ui" / "sprites", _dir / "ui" / "sprites",
                              std::filesystem::copy_options::recursive);
        std::ofstream(_dir / "build.json") << R"({"scenes": [")" << SCENE << R"("]})";
    }
    ~GalleryContent() { std::filesystem::remove_all(_dir); }
    std::string Dir() const { return _dir.string(); }

private:
    std::filesystem::path _dir;
};

class GalleryFixture : public ::testing::Test {
protected:
    GalleryFixture() {
        Screen::SetSize(1080, 1920);
        db = std::make_unique<AssetDatabase>(content.Dir());
        db->InstallSceneLoading();
        SceneManager::LoadScene(GalleryContent::SCENE);
        Frames(2);
    }
    ~GalleryFixture() override { Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(FRAME);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / FRAME + 0.5f)); }
    // Closed menus are inactive, so paths are walked from the canvas rather than searched.
    static GameObject& Object(const std::string& path) {
        GameObject* canvas = GameObject::Find("Canvas");
        Transform* t = canvas ? canvas->transform().Find(path) : nullptr;
        if (!t) throw std::logic_error("no object Canvas/" + path);
        return t->gameObject();
    }
    template <typename T> static T& Get(const std::string& path) {
        T* c = Object(path).GetComponent<T>();
        if (!c) throw std::logic_error("no component on Canvas/" + path);
        return *c;
    }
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
    template <typename T> T& Asset(const std::string& path) {
        T* a = db->Find<T>(path);
        if (!a) throw std::logic_error("no asset " + path);
        return *a;
    }

    // The assets outlive the engine: the scene's objects hold them until it tears them down.
    GalleryContent content;
    std::unique_ptr<AssetDatabase> db;
    LogCapture log;
    Engine engine;
};

} // namespace galleryfixture
