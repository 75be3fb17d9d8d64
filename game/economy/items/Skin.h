// A skin of the store: the body material and the decorations hung on humanoid bones. The character
// skinner applies it; this asset holds the data and its bone lookup.
#pragma once

#include "engine/animation/HumanBodyBones.h"
#include "engine/math/Vector3.h"
#include "game/economy/items/Item.h"

#include <map>
#include <vector>

namespace engine {
class Material;
class Prefab;
} // namespace engine

namespace Game::Scripts::Runtime::Items {

struct BodypartDecoration {
    bool enabled = true;
    engine::HumanBodyBones bone = engine::HumanBodyBones::Hips;
    engine::Ref<engine::Prefab> decoration;
    engine::Vector3 localPosition;
    engine::Vector3 localRotation; // Euler degrees
};

class Skin : public Item {
public:
    Skin() = default;

    // The empty skin: no material, no decorations.
    static Skin& None();

    engine::Material* MainMaterial() const { return _mainMaterial.Get(); }
    const std::vector<BodypartDecoration>& Decorations() const { return _decorations; }
    // True only for a bone with an enabled entry.
    bool TryGetDecoration(engine::HumanBodyBones bone, BodypartDecoration& out) const;

    void OnAfterDeserialize() override { BuildDictionary(); }

private:
    QUORVEL_REFLECTED
    // A repeated bone keeps its first entry; the later one is logged and skipped.
    void BuildDictionary();

    engine::Ref<engine::Material> _mainMaterial;
    std::vector<BodypartDecoration> _decorations;
    std::map<engine::HumanBodyBones, size_t> _decorationsDictionary;
};

} // namespace Game::Scripts::Runtime::Items
