// A content folder written by a test, removed when the test ends.
#pragma once

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <unistd.h>

class TempContent {
public:
    explicit TempContent(const std::map<std::string, std::string>& files) {
        static int counter = 0;
        _dir = std::filesystem::temp_directory_path() /
               ("quorvel-content-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(_dir);
        for (auto& [name, text] : files) {
            auto path = _dir / name;
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path) << text;
        }
        std::filesystem::create_directories(_dir);
    }
    ~TempContent() { std::filesystem::remove_all(_dir); }
    std::string Dir() const { return _dir.string(); }

private:
    std::filesystem::path _dir;
};

// The content error loading the folder gives ("file: /path: reason"), or a line saying it loaded.
inline std::string ContentLoadError(const TempContent& content) {
    try {
        engine::AssetDatabase db(content.Dir());
    } catch (const engine::ContentError& e) {
        return e.what();
    }
    return "(loaded without an error)";
}

// The same for loading the folder and then each scene of its build list, in a fresh engine.
inline std::string ContentAndScenesLoadError(const TempContent& content) {
    engine::Engine engine;
    try {
        engine::AssetDatabase db(content.Dir());
        db.InstallSceneLoading();
        for (const std::string& scene : db.Build().scenes)
            engine::SceneManager::LoadScene(scene);
    } catch (const engine::ContentError& e) {
        return e.what();
    }
    return "(loaded without an error)";
}

// One row of a table of damaged folders: the files and the whole error loading them gives.
struct ContentErrorCase {
    const char* name;
    std::map<std::string, std::string> files;
    std::string message;
    // A failing case is named, not shown as a dump of its bytes.
    friend void PrintTo(const ContentErrorCase& c, std::ostream* os) { *os << c.name; }
};

// Loads the case's folder (with a build list of scenes/Bad.scene.json unless it brings one).
inline std::string ContentCaseError(const ContentErrorCase& c,
                                    std::map<std::string, std::string> extra = {}) {
    auto files = c.files;
    files.merge(extra);
    if (!files.count("build.json")) files["build.json"] = R"({"scenes": ["scenes/Bad.scene.json"]})";
    return ContentAndScenesLoadError(TempContent(files));
}
