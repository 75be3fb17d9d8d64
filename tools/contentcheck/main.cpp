// contentcheck [DIR]: loads every content file under DIR (the project's content/ by default) and
// every scene of the build list, prints each problem, and exits non-zero if there was any.
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

#include <cstdio>
#include <set>
#include <string>

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && std::string(argv[1]).rfind("-", 0) == 0)) {
        std::fprintf(stderr, "usage: contentcheck [CONTENT_DIR]\n");
        return 2;
    }
    std::string dir = argc == 2 ? argv[1] : QUORVEL_CONTENT_DIR;
    engine::Engine engine;
    engine::LogCapture quiet; // components may log while their scene is tried; only problems are printed
    int problems = 0;

    // Each bad file stops its own load: leave it out and try again, so every bad file is reported.
    std::set<std::string> skipped;
    std::unique_ptr<engine::AssetDatabase> db;
    while (!db) {
        try {
            db = std::make_unique<engine::AssetDatabase>(dir, skipped);
        } catch (const engine::ContentError& e) {
            std::printf("%s\n", e.what());
            ++problems;
            // A problem that leaving its file out cannot get past (the folder itself) ends the search.
            if (e.File().empty() || e.File() == dir || !skipped.insert(e.File()).second) break;
        }
    }
    if (!db) return 1;

    db->InstallSceneLoading();
    for (const std::string& scene : db->Build().scenes) {
        try {
            engine::SceneManager::LoadScene(scene, engine::LoadSceneMode::Single);
        } catch (const std::exception& e) {
            std::printf("%s\n", e.what());
            ++problems;
        }
        for (auto& line : quiet.Lines())
            if (line.level == engine::LogLevel::Error) {
                std::printf("%s: error while loading: %s\n", scene.c_str(), line.message.c_str());
                ++problems;
            }
        quiet.Clear();
    }
    std::printf("%s: %zu assets, %zu scenes, %d problem%s\n", dir.c_str(), db->Count(),
                db->Build().scenes.size(), problems, problems == 1 ? "" : "s");
    return problems == 0 ? 0 : 1;
}
