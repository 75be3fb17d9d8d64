// F5 in a window: the current level's scene file is read again from disk, so a level edited in a
// text editor shows at once. The game's scenes are built from documents read once (as the
// content database does); a reload reads the file, builds it aside to find any content error
// (its objects never wake), and only then swaps the document and restarts the level. A bad file
// leaves the running level and the document as they were, and the error is kept for the screen.
#pragma once

#include "engine/core/Scene.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>

namespace engine {
class AssetDatabase;
class Batch2D;
} // namespace engine

class LevelReload {
public:
    // Makes scene loading build from this object's documents. `db` outlives it.
    explicit LevelReload(engine::AssetDatabase& db);
    ~LevelReload();
    LevelReload(const LevelReload&) = delete;
    LevelReload& operator=(const LevelReload&) = delete;

    // Reads `path` (a build path) from disk and checks it; true when the next load of `path`
    // builds the new version. False with the content error otherwise.
    bool Refresh(const std::string& path, std::string& error);
    // Refresh for the level the level manager has loaded, then reloads it. False with the reason
    // (no level loaded, a content error) and the level keeps running.
    bool ReloadCurrentLevel(std::string& error);

    // A failed reload's error over the top of the screen (nothing when `error` is empty); it stays
    // until the next reload works.
    static void DrawError(engine::Batch2D& batch, const std::string& error);

private:
    const nlohmann::json& Document(const std::string& path);

    engine::AssetDatabase& _db;
    std::map<std::string, nlohmann::json> _documents;
};
