/*
 * Supplies the scene documents that scene loading builds from, and replaces one only after a trial
 * build of the new text has succeeded. The constructor installs a builder in SceneManager that
 * looks documents up in a cache filled on first use. Refresh puts a trial builder in its place for
 * one load and then restores it; a level reload is a Refresh followed by a restart through the
 * level manager. The error text those steps leave can be drawn over the screen each frame.
 */
#include "LevelReload.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Screen.h"
#include "engine/render/Batch2D.h"
#include "engine/render/Font.h"
#include "scenes/SceneHandle.h"
#include "scenes/WorldGraphManager.h"

#include <algorithm>
#include <filesystem>

using quorvel::Runtime::SceneManagement::WorldGraphManager;

namespace {

// Ends a trial build once the scene is complete: the engine then drops the half-made scene, as
// it does for any scene that fails to build, before anything in it wakes.
struct TrialBuilt {};

} // namespace

LevelReload::LevelReload(engine::AssetDatabase& db) : _db(db) {
    engine::SceneManager::SetBuilder([this](engine::Scene scene, const std::string& path) {
        engine::SceneFile::Build(scene, Document(path), path, &_db);
    });
}

// The installed builder holds `this`, so it must not stay behind in SceneManager after the object
// is gone.
LevelReload::~LevelReload() {
    engine::SceneManager::SetBuilder(nullptr);
}

// Reads the file on the first request and returns the kept document afterwards, so edits on disk
// go unseen until Refresh. When the read throws, nothing is inserted and the next request tries
// again. Map entries don't move, so the reference survives later insertions.
const nlohmann::json& LevelReload::Document(const std::string& path) {
    auto it = _documents.find(path);
    if (it == _documents.end())
        it = _documents
                 .emplace(path, engine::SceneFile::ReadJson(
                                    (std::filesystem::path(_db.ContentDir()) / path).string(), path))
                 .first;
    return it->second;
}

bool LevelReload::Refresh(const std::string& path, std::string& error) {
    nlohmann::json fresh;
    try {
        fresh = engine::SceneFile::ReadJson((std::filesystem::path(_db.ContentDir()) / path).string(), path);
        // Builds from the local `fresh`, not from the cache, and captures it by reference; this
        // builder must therefore be replaced before the function returns.
        engine::SceneManager::SetBuilder([&](engine::Scene scene, const std::string& p) {
            engine::SceneFile::Build(scene, fresh, p, &_db);
            // Reached only when Build returned without an exception, so this throw is the sign of
            // success.
            throw TrialBuilt{};
        });
        engine::SceneManager::LoadScene(path, engine::LoadSceneMode::Additive);
        // A normal return means the throw never came through LoadScene, so the document counts as
        // unchecked and is refused.
        error = "the trial build of '" + path + "' did not finish";
    } catch (const TrialBuilt&) {
        // Clears any text the caller passed in, because an empty `error` is what marks success
        // below.
        error.clear();
    } catch (const engine::ContentError& e) {
        error = e.what();
    } catch (const std::exception& e) {
        error = path + ": " + e.what();
    }
    // Restored ahead of both returns, so later loads use the cache again whether the trial worked
    // or not.
    engine::SceneManager::SetBuilder([this](engine::Scene scene, const std::string& p) {
        engine::SceneFile::Build(scene, Document(p), p, &_db);
    });
    if (!error.empty()) return false;
    _documents[path] = std::move(fresh);
    return true;
}

bool LevelReload::ReloadCurrentLevel(std::string& error) {
    auto* handle = WorldGraphManager::LoadedLevelHandle();
    auto managers = engine::GameObject::FindObjectsOfType<WorldGraphManager>(true);
    if (!handle || managers.empty()) {
        error = "no level is loaded";
        return false;
    }
    // Comes before the restart so that the manager builds from the new document; on failure the
    // manager is not touched.
    if (!Refresh(handle->BuildPath(), error)) return false;
    managers.front()->ReloadLevel();
    return true;
}

void LevelReload::DrawError(engine::Batch2D& batch, const std::string& error) {
    if (error.empty()) return;
    const engine::Font& font = engine::Font::Default();
    const float size = 16, margin = 8, width = float(engine::Screen::Width()),
                top = float(engine::Screen::Height());
    // Wrapped to the screen, breaking after a space or a slash where the line has one; worked out
    // again only when the message or the screen changes, so a frame that shows it allocates nothing.
    static std::string shownError, text;
    static float shownWidth = 0;
    if (error != shownError || width != shownWidth) {
        shownError = error, shownWidth = width;
        text.clear();
    }
    // Empty text means the message or width has just changed, so the wrapping is done again;
    // otherwise the stored lines are drawn as they are.
    if (text.empty())
        for (const std::string& paragraph :
             {std::string("Level reload failed; the previous version keeps running."), error}) {
            std::string line;
            for (char c : paragraph) {
                line += c;
                if (font.MeasureText(line, size).x <= width - 2 * margin) continue;
                // The search skips the character just added, so at least that one moves to the
                // next line. If "content/levels" overflows at its last letter, the slash is at
                // index 7 and `cut` becomes 8: "content/" is finished and "levels" carries on.
                // With no break point, just the last character moves down.
                size_t cut = line.find_last_of(" /", line.size() - 2);
                cut = cut == std::string::npos ? line.size() - 1 : cut + 1;
                text += line.substr(0, cut) + "\n";
                line.erase(0, cut);
            }
            text += line + "\n";
        }
    // Each wrapped line ends with a newline, the last one included, so this count is the number of
    // lines.
    int lines = int(std::count(text.begin(), text.end(), '\n'));
    float height = float(lines) * font.LineHeight(size) + 2 * margin;
    batch.DrawQuad(engine::Rect(0, top - height, width, height), {0.35f, 0.0f, 0.0f, 0.85f});
    batch.DrawText(font, text, {margin, top - margin - size}, size, engine::Color::White());
}
