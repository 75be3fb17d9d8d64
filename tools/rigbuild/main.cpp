// rigbuild [RIG.rig.json ...]: writes the character prefab of each rig file next to it
// (characters/hero/Hero.rig.json -> characters/hero/Hero.prefab.json). Without arguments it
// rebuilds every *.rig.json under the project's content folder.
#include "engine/animation/RigBuilder.h"
#include "engine/assets/ContentError.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view RIG_SUFFIX = ".rig.json";

// Expects a name ending in RIG_SUFFIX, which main has checked; unreadable files and broken JSON
// are reported as ContentError.
void Build(const fs::path& rig) {
    std::ifstream in(rig);
    if (!in) throw engine::ContentError(rig.string(), "", "cannot read the file");
    // With exceptions switched off, a syntax error comes back as a discarded value, tested next.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) throw engine::ContentError(rig.string(), "", "not valid JSON");
    engine::RigDefinition definition = engine::RigBuilder::ReadDefinition(doc, rig.string());
    std::string name = rig.filename().string();
    // Hero.rig.json has 13 characters and the suffix 9, so the first 4 remain: Hero.
    fs::path out = rig.parent_path() / (name.substr(0, name.size() - RIG_SUFFIX.size()) + ".prefab.json");
    std::ofstream(out) << engine::RigBuilder::Describe(definition).dump(1) << "\n";
    std::printf("%s -> %s\n", rig.string().c_str(), out.string().c_str());
}

} // namespace

int main(int argc, char** argv) {
    std::vector<fs::path> rigs;
    for (int i = 1; i < argc; ++i)
        rigs.emplace_back(argv[i]);
    if (rigs.empty())
        for (auto& entry : fs::recursive_directory_iterator(QUORVEL_CONTENT_DIR))
            if (entry.path().string().ends_with(RIG_SUFFIX)) rigs.push_back(entry.path());
    int failures = 0;
    for (const fs::path& rig : rigs) {
        // A wrong name ends the run at once with code 2; rigs earlier in the list have already
        // been built.
        if (!rig.string().ends_with(RIG_SUFFIX)) {
            std::fprintf(stderr, "usage: rigbuild [RIG.rig.json ...]\n");
            return 2;
        }
        try {
            Build(rig);
        } catch (const engine::ContentError& e) {
            std::fprintf(stderr, "%s\n", e.what());
            // A bad rig does not stop the others. It is counted, so the exit code is 1 after the
            // whole list has been tried.
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
