// Builds game object trees from scene and prefab descriptions:
//
//     {"objects": [{"name": "Hero", "id": 1, "position": [0, 1, 0], "rotation": [0, 90, 0],
//                   "active": true, "tag": "Player", "layer": 8,
//                   "components": [{"type": "Health", "id": 2, "enabled": true, "fields": {"_max": 100}}],
//                   "children": [...]},
//                  {"prefab": "prefabs/Enemy", "name": "Enemy 1", "position": [3, 0, 0],
//                   "overrides": {"Health": {"_max": 50}, "Body/Hand": {"Rigidbody": {"_mass": 2}}},
//                   "children": [...], "add": {"Body/Hand": [...]}}]}
//
// An override key naming a type tunes the instance root; any other key is a child path in it.
// "children" and "add" put this file's own objects under the instance root or one of its children.
//
// A prefab file holds one such object under "root". References inside a file: {"$id": 2} or
// {"$object": "Hero/Weapon", "component": "Gun"} (a path from one of the file's roots).
#pragma once

#include "engine/core/Scene.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace engine {

class AssetDatabase;
struct Vector3;
struct Quaternion;
class GameObject;
class Transform;

class SceneFile {
public:
    // Fills `scene` (not yet loaded) from a scene document. Throws ContentError.
    static void Build(Scene scene, const nlohmann::json& document, const std::string& file,
                      AssetDatabase* assets);
    // One object tree under `parent` (or at the root of `scene`), woken once fully built.
    // A pose, when given, is set before the tree wakes.
    static GameObject& BuildTree(const nlohmann::json& object, Scene scene, Transform* parent,
                                 const std::string& file, AssetDatabase* assets,
                                 const Vector3* position = nullptr, const Quaternion* rotation = nullptr);
    // Reads and parses a JSON file; a missing, malformed or oversized file is a ContentError.
    static constexpr long long MAX_FILE_BYTES = 16ll * 1024 * 1024;
    // A parsed value takes about a hundred bytes, however few its text takes ("{}," is three), so
    // the values are bounded too; the largest shipped file holds about 4,000.
    static constexpr std::size_t MAX_FILE_VALUES = std::size_t(1) << 18;
    static nlohmann::json ReadJson(const std::string& fullPath, const std::string& displayName);
    // Parses JSON text; any JSON failure (syntax, a number too large) is a ContentError.
    static nlohmann::json ParseJson(const std::string& text, const std::string& displayName);
};

} // namespace engine
