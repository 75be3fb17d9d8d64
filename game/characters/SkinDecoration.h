// Something a skin hangs on a bone (a hat, horns, a cape). It remembers the materials it was made
// with, so the dead-body paint can be taken off again on revival.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <vector>

namespace Game::Characters {

class SkinDecoration : public engine::Behaviour {
public:
    // Every slot of every renderer shows `material`.
    void SetMaterial(engine::Material* material);
    // Back to the materials the decoration was made with.
    void ResetMaterial();
    virtual void OnEquip() {}
    virtual void OnUnequip() {}

    const std::vector<engine::Ref<engine::MeshRenderer>>& Renderers() const { return _renderers; }

protected:
    void Awake() override;

private:
    QUORVEL_REFLECTED
    // Left empty in content, it holds the mesh renderers below the decoration.
    std::vector<engine::Ref<engine::MeshRenderer>> _renderers;
    std::vector<std::vector<engine::Ref<engine::Material>>> _cachedMaterials;
};

} // namespace Game::Characters
