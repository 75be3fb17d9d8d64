// characterbuild [NAME.character.json ...]: writes the game's character prefab described by each
// file next to it (characters/prefabs/Hero.character.json -> characters/prefabs/Hero.prefab.json).
// Without arguments it rebuilds every *.character.json under the project's content folder.
//
// A description takes a rig prefab (made by rigbuild) and dresses it as a game character:
//
//     {"rig": "characters/hero/Hero",            rig prefab, content path
//      "name": "Hero",                           name of the root
//      "layer": 8,                               layer of the physical skeleton
//      "hitboxes": true,                         a Hitbox on every physical bone with a collider
//      "bodyFields": {"_drag": 1},               fields set on every physical rigid body
//      "bones": {"Hips": [components...]},       more components on physical bones, by name
//      "components": [...], "children": [...]}   more components and objects on the root
//
// The rig's ids stay as they are (bones 100 + bone id animated, 200 + bone id physical, bodies
// 300 + bone id), so the description's references can name them; its own ids start at 1000.
#include "engine/assets/ContentError.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

constexpr std::string_view SUFFIX = ".character.json";

json Read(const fs::path& file) {
    std::ifstream in(file);
    if (!in) throw engine::ContentError(file.string(), "", "cannot read the file");
    json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded()) throw engine::ContentError(file.string(), "", "not valid JSON");
    return doc;
}

void Append(json& object, const char* key, const json& items) {
    if (!object.contains(key)) object[key] = json::array();
    for (const json& item : items)
        object[key].push_back(item);
}

// Walks a skeleton without recursion; `visit` sees every bone object (the rig's "Mesh" children
// are drawings, not bones).
template <typename F> void ForEachBone(json& skeleton, F visit) {
    std::vector<json*> stack{&skeleton};
    while (!stack.empty()) {
        json* o = stack.back();
        stack.pop_back();
        visit(*o);
        if (auto c = o->find("children"); c != o->end())
            for (json& child : *c)
                if (child.value("name", "") != "Mesh") stack.push_back(&child);
    }
}

void Build(const fs::path& file) {
    const std::string name = file.string();
    json d = Read(file);
    if (!d.is_object()) throw engine::ContentError(name, "", "expected an object");
    static const char* keys[] = {"rig",        "name",  "layer",      "hitboxes",
                                 "bodyFields", "bones", "components", "children"};
    for (auto& [key, _] : d.items())
        if (std::find(std::begin(keys), std::end(keys), key) == std::end(keys))
            throw engine::ContentError(name, "/" + key, "unknown member '" + key + "'");
    if (!d.contains("rig") || !d["rig"].is_string())
        throw engine::ContentError(name, "/rig", "expected a rig path");
    json prefab = Read(fs::path(QUORVEL_CONTENT_DIR) / (d["rig"].get<std::string>() + ".prefab.json"));
    json& root = prefab["root"];
    if (d.contains("name")) root["name"] = d["name"];
    const json bones = d.value("bones", json::object());
    const bool hitboxes = d.value("hitboxes", false);
    for (json& skeleton : root["children"]) {
        if (skeleton.value("name", "") != "Physical") continue;
        ForEachBone(skeleton, [&](json& bone) {
            auto setLayer = [&](json& o) {
                if (d.contains("layer")) o["layer"] = d["layer"];
            };
            setLayer(bone);
            if (auto c = bone.find("children"); c != bone.end())
                for (json& child : *c)
                    if (child.value("name", "") == "Mesh") setLayer(child);
            bool hasCollider = false;
            if (auto c = bone.find("components"); c != bone.end())
                for (json& component : *c) {
                    const std::string type = component.value("type", "");
                    hasCollider = hasCollider || type.ends_with("Collider");
                    if (type == "Rigidbody" && d.contains("bodyFields"))
                        for (auto& [field, value] : d["bodyFields"].items())
                            component["fields"][field] = value;
                }
            if (hitboxes && hasCollider) Append(bone, "components", json::array({{{"type", "Hitbox"}}}));
            if (auto extra = bones.find(bone.value("name", "")); extra != bones.end())
                Append(bone, "components", *extra);
        });
    }
    Append(root, "components", d.value("components", json::array()));
    Append(root, "children", d.value("children", json::array()));
    fs::path out = file.parent_path() /
                   (file.filename().string().substr(0, file.filename().string().size() - SUFFIX.size()) +
                    ".prefab.json");
    std::ofstream(out) << prefab.dump(1) << "\n";
    std::printf("%s -> %s\n", name.c_str(), out.string().c_str());
}

} // namespace

int main(int argc, char** argv) {
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i)
        files.emplace_back(argv[i]);
    if (files.empty())
        for (auto& entry : fs::recursive_directory_iterator(QUORVEL_CONTENT_DIR))
            if (entry.path().string().ends_with(SUFFIX)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    int failures = 0;
    for (const fs::path& file : files) {
        if (!file.string().ends_with(SUFFIX)) {
            std::fprintf(stderr, "usage: characterbuild [NAME.character.json ...]\n");
            return 2;
        }
        try {
            Build(file);
        } catch (const engine::ContentError& e) {
            std::fprintf(stderr, "%s\n", e.what());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
