#include "LevelReload.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "scenes/SceneHandle.h"
#include "scenes/WorldGraphManager.h"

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

LevelReload::~LevelReload() {
    engine::SceneManager::SetBuilder(nullptr);
}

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
        engine::SceneManager::SetBuilder([&](engine::Scene scene, const std::string& p) {
            engine::SceneFile::Build(scene, fresh, p, &_db);
            throw TrialBuilt{};
        });
        engine::SceneManager::LoadScene(path, engine::LoadSceneMode::Additive);
        error = "the trial build of '" + path + "' did not finish";
    } catch (const TrialBuilt&) {
        error.clear();
    } catch (const engine::ContentError& e) {
        error = e.what();
    } catch (const std::exception& e) {
        error = path + ": " + e.what();
    }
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
    if (!Refresh(handle->BuildPath(), error)) return false;
    managers.front()->ReloadLevel();
    return true;
}
