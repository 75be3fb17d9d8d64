// The game: boots the content's init scene and runs the frame loop, in a window or headless.
#include "Autoplay.h"
#include "Gallery.h"
#include "GameOptions.h"
#include "LevelReload.h"
#include "LevelSelect.h"
#include "Replay.h"
#include "SceneDump.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/Prefab.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/debugui/DebugGui.h"
#include "engine/platform/Browser.h"
#include "engine/platform/InputState.h"
#include "engine/platform/Screen.h"
#include "engine/render/Batch2D.h"
#include "engine/render/Image.h"
#include "engine/render/RenderError.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Window.h"
#include "engine/render/WindowInput.h"
#include "engine/render/WindowedRunner.h"
#include "engine/sdk/AdMediation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"
#include "game/cheats/Cheats.h"
#include "game/weapons/RagdollLauncher.h"
#include "saving/SaveSystem.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace {

constexpr const char* CHEATS_PREFAB = "debug/Cheats";
constexpr const char* SAVE_SYSTEM = "saving/SaveSystem";

std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/quorvel";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/quorvel";
    return "quorvel-data";
}

void ReportScenes() {
    for (int i = 0; i < engine::SceneManager::SceneCount(); ++i) {
        engine::Scene s = engine::SceneManager::GetSceneAt(i);
        int objects = 0;
        for (engine::GameObject* root : s.GetRootGameObjects())
            root->VisitTree(true, [&](const engine::GameObject&) {
                ++objects;
                return true;
            });
        std::printf("scene %s (%s): %d objects\n", s.Name().c_str(), s.Path().c_str(), objects);
    }
}

// The centre of a screen object given as "Root/Child/...", in pointer pixels.
bool ScreenCentre(const std::string& path, engine::Vector2& out) {
    engine::GameObject* object = engine::GameObject::Find(path);
    auto* rect = object ? object->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!rect) return false;
    engine::Vector3 c[4];
    rect->GetWorldCorners(c);
    out = {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    return true;
}

} // namespace

// This program's own file, for the gallery's runs of it.
static std::string SelfPath(const char* argv0) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(argv0) : self.string();
}

int main(int argc, char** argv) {
    GameOptions options;
    if (auto error = options.Parse(argc, argv)) {
        std::fprintf(stderr, "game: %s\n%s", error->c_str(), GameOptions::Usage());
        return 2;
    }
    if (options.help) {
        std::printf("%s", GameOptions::Usage());
        return 0;
    }
    if (options.contentDir.empty()) options.contentDir = QUORVEL_CONTENT_DIR;
    if (!options.gallery.empty()) return Gallery::Run(SelfPath(argv[0]), options.gallery, options.contentDir);
    if (options.dataDir.empty()) options.dataDir = DefaultDataDir();
    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);

    // Assets outlive the engine: scene objects hold them until the engine tears the scenes down.
    std::unique_ptr<engine::AssetDatabase> database;
    // The bot and replays play headless.
    if (options.autoplay > 0 || !options.replay.empty()) options.headless = true;
    int status = 0;
    engine::Engine engine;
    engine::Application::InstallSignalHandlers();
    engine::Application::SetPersistentDataPath(options.dataDir);
    try {
        const bool windowed = !options.headless && engine::Window::DisplayAvailable();
        // Sound in a window; a headless run plays on a silent device. No sound card never stops the game.
        engine::AudioDeviceSettings audioSettings;
        audioSettings.output = windowed ? engine::AudioOutput::Device : engine::AudioOutput::Silent;
        engine::AudioDevice audio(audioSettings);
        // Ads: a panel a person closes in a window; headless, they end as --ads says.
        engine::sdk::AdMediationSettings adSettings;
        engine::sdk::AdMediation::TryParseOutcome(options.ads, adSettings.outcome);
        adSettings.panel = windowed;
        if (windowed) adSettings.videoSeconds = 5.0f;
        engine::sdk::AdMediation::Get().Configure(adSettings);
        // Links open in the desktop's browser only for a person at a window.
        engine::Browser::SetSystemOpenEnabled(windowed);
        database = std::make_unique<engine::AssetDatabase>(options.contentDir);
        engine::AssetDatabase& assets = *database;
        std::printf("content: %zu assets from %s\n", assets.Count(), options.contentDir.c_str());
        if (assets.Build().scenes.empty()) {
            std::fprintf(stderr, "game: content/build.json lists no scenes\n");
            return 1;
        }
        // A recorded or replayed run draws the same random numbers: the seed is part of the recording.
        Replay::Recording recording;
        if (!options.replay.empty()) {
            std::string error;
            if (!Replay::Read(options.replay, recording, error)) {
                std::fprintf(stderr, "game: --replay: %s\n", error.c_str());
                return 2;
            }
            options.frameTime = recording.frameTime;
            // --frames N plays on N frames past the recording's end (the screen that follows it).
            options.frames += recording.pointer.size();
        } else {
            recording.seed = options.record.empty() ? 1 : std::random_device{}();
            recording.frameTime = options.frameTime;
        }
        if (!options.replay.empty() || !options.record.empty() || options.autoplay > 0)
            Replay::Seed(recording.seed);
        assets.InstallSceneLoading();
        engine::SceneManager::sceneLoaded().Add(
            [](engine::Scene s, engine::LoadSceneMode) { engine::Log::Info("Scene loaded: " + s.Path()); });
        if (options.scene.empty()) {
            engine::SceneManager::LoadScene(assets.Build().scenes.front());
        } else {
            // A screen on its own (its test scene), with the saves the init scene would bring up.
            if (auto* saves = assets.Find<quorvel::Runtime::Saving::SaveSystem>(SAVE_SYSTEM))
                saves->Initialize();
            auto scenes = engine::SceneManager::BuildList();
            scenes.push_back(options.scene);
            engine::SceneManager::SetBuildList(scenes);
            engine::SceneManager::LoadScene(options.scene);
        }
        // The cheat menus exist only in a run that allows them; a release run has none at all.
        Game::Integrations::Cheats::SetAllowed(options.dev);
        if (Game::Integrations::Cheats::Allowed()) {
            if (const engine::Prefab* cheats = assets.FindPrefab(CHEATS_PREFAB)) {
                engine::Object::DontDestroyOnLoad(&cheats->Instantiate());
                std::printf("cheats: on (back-quote or three fingers)\n");
            }
        }
        if (options.level > 0) {
            std::string whyNot;
            if (!LevelSelect::StartAt(options.level, whyNot)) {
                std::fprintf(stderr, "game: --level %d: %s\n", options.level, whyNot.c_str());
                return 2;
            }
        }

        // What the saves held as the game came up, so a later run can be checked against this one's end.
        std::printf("save at start: %s\n", Replay::SaveIdentifiers(assets).c_str());

        std::unique_ptr<Replay::Recorder> recorder;
        std::unique_ptr<Replay::Restarter> restarter;
        if (!options.replay.empty()) {
            const std::string save = Replay::SaveIdentifiers(assets);
            if (save != recording.save) {
                std::fprintf(
                    stderr,
                    "game: --replay: the save folder holds \"%s\", the recording started from \"%s\"\n",
                    save.c_str(), recording.save.c_str());
                return 2;
            }
            engine::InputState::QueuePointer(recording.pointer);
            restarter = std::make_unique<Replay::Restarter>(engine, assets, recording);
        } else if (!options.record.empty()) {
            recording.save = Replay::SaveIdentifiers(assets);
            recorder = std::make_unique<Replay::Recorder>(engine, recording);
        }
        std::unique_ptr<Autoplay> bot;
        if (options.autoplay > 0) {
            bot = std::make_unique<Autoplay>(engine, assets, options.autoplay, options.report,
                                             recorder ? &recording : nullptr);
            bot->SetKeepGoing(options.keepGoing);
            if (!bot->Ok()) {
                std::fprintf(stderr, "game: --report: cannot write '%s'\n", options.report.c_str());
                return 2;
            }
            if (!options.frames)
                options.frames = static_cast<uint64_t>(options.autoplay * (Autoplay::RETRIES + 1) *
                                                       (Autoplay::LEVEL_TIMEOUT + 5) / options.frameTime);
        }

        // A window where there is a display, unless asked to run headless; a headless run with no
        // frame count plays a few seconds and stops.
        std::unique_ptr<LevelReload> reload;
        std::string reloadError;
        std::unique_ptr<engine::Window> window;
        std::unique_ptr<engine::SceneRenderer> renderer;
        std::unique_ptr<engine::ui::UiRenderer> uiRenderer; // the screens, over the world
        // The debug panels draw over the frame, only in a run that has them.
        std::unique_ptr<engine::DebugGui> debugGui;
        uint64_t ran = 0;
        if (windowed) {
            window = engine::Window::Open();
            renderer = std::make_unique<engine::SceneRenderer>(engine, *window);
            uiRenderer = std::make_unique<engine::ui::UiRenderer>(*renderer);
            if (Game::Integrations::Cheats::Allowed()) {
                debugGui = std::make_unique<engine::DebugGui>(*window);
                engine.onRender.Add([&] { debugGui->Render(); });
            }
            // F5: the level's scene file again from disk, so a level edited in a text editor shows at once.
            reload = std::make_unique<LevelReload>(assets);
            engine.onInputEvents.Add([&] {
                // Tab: the stick pushes instead of swipes, and back.
                if (engine::WindowInput::Current().keyboard.Pressed(engine::Key::Tab))
                    for (auto* launcher :
                         engine::GameObject::FindObjectsOfType<Game::Characters::RagdollLauncher>())
                        launcher->SetMode(launcher->Mode() == Game::Characters::ControlMode::Swipes
                                              ? Game::Characters::ControlMode::Joystik
                                              : Game::Characters::ControlMode::Swipes);
                if (!engine::WindowInput::Current().keyboard.Pressed(engine::Key::F5)) return;
                if (reload->ReloadCurrentLevel(reloadError)) {
                    engine::Log::Info("Level reloaded from disk.");
                } else {
                    engine::Log::Error("Level reload failed: " + reloadError);
                }
            });
            renderer->onDraw2D.Add(
                [&](engine::Batch2D& batch) { LevelReload::DrawError(batch, reloadError); });
            ran = engine::WindowedRunner(engine, *window).Run(options.frames);
        } else {
            // A headless run draws nothing; a screenshot renders its last frame offscreen.
            if (!options.screenshot.empty()) {
                window = engine::Window::OpenOffscreen(engine::Screen::DEFAULT_WIDTH,
                                                       engine::Screen::DEFAULT_HEIGHT);
                renderer = std::make_unique<engine::SceneRenderer>(engine, *window, false);
                uiRenderer = std::make_unique<engine::ui::UiRenderer>(*renderer);
                if (Game::Integrations::Cheats::Allowed())
                    debugGui = std::make_unique<engine::DebugGui>(*window);
            }
            uint64_t frames =
                options.frames ? options.frames : static_cast<uint64_t>(5.0f / options.frameTime);
            ran = engine.RunHeadless(frames, options.frameTime);
            for (const std::string& path : options.taps) {
                engine::Vector2 at;
                if (!ScreenCentre(path, at)) {
                    std::fprintf(stderr, "game: --tap: no screen object '%s'\n", path.c_str());
                    return 2;
                }
                engine::InputState::QueuePointer(engine::InputState::Tap(at));
                ran += engine.RunHeadless(options.tapFrames, options.frameTime);
            }
            if (renderer) renderer->Render();
            if (debugGui) debugGui->Render();
        }
        std::printf("ran %llu frames (%.2f s of game time)\n", static_cast<unsigned long long>(ran),
                    engine.clock().time);
        if (bot && !bot->Finish()) status = 3;
        std::printf("save at end: %s\n", Replay::SaveIdentifiers(assets).c_str());
        bot.reset();
        recorder.reset();
        restarter.reset();
        if (!options.record.empty()) {
            std::string error;
            if (!Replay::Write(options.record, recording, error)) {
                std::fprintf(stderr, "game: --record: %s\n", error.c_str());
                return 1;
            }
            std::printf("recorded %zu frames into %s\n", recording.pointer.size(), options.record.c_str());
        }
        ReportScenes();
        if (!options.screenshot.empty() && window) {
            engine::Image shot = window->ReadPixels();
            shot.WritePng(options.screenshot);
            std::printf("screenshot %s (%dx%d)\n", options.screenshot.c_str(), shot.Width(), shot.Height());
        }
        if (!options.dumpScene.empty()) {
            if (!SceneDump::Write(options.dumpScene)) {
                std::fprintf(stderr, "game: cannot write the scene dump '%s'\n", options.dumpScene.c_str());
                return 1;
            }
            std::printf("scene dump %s\n", options.dumpScene.c_str());
        }
        // The scenes go while the renderer, the sound device and the assets they use are still here.
        engine.Shutdown();
    } catch (const engine::RenderError& e) {
        std::fprintf(stderr, "game: %s\n", e.what());
        return 1;
    } catch (const engine::ContentError& e) {
        std::fprintf(stderr, "game: %s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "game: %s\n", e.what());
        return 1;
    }
    return status;
}
