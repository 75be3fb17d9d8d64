/*
 * Paints a decoration's renderers with one material and puts the old ones back. Awake fills two
 * lists that share an index, the renderers and their material slots, and ResetMaterial walks them
 * together. Awake has to run before the first SetMaterial, or the paint itself would be
 * remembered.
 */
#include "game/characters/SkinDecoration.h"

#include "engine/core/GameObject.h"

namespace Game::Characters {

void SkinDecoration::Awake() {
    if (_renderers.empty())
        for (engine::MeshRenderer* renderer :
             gameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
            _renderers.emplace_back(renderer);
    _cachedMaterials.clear();
    // A missing renderer still gets an empty entry, so index i stands for the same renderer in
    // both lists.
    for (const auto& renderer : _renderers)
        _cachedMaterials.push_back(renderer ? renderer->SharedMaterials()
                                            : std::vector<engine::Ref<engine::Material>>{});
}

void SkinDecoration::SetMaterial(engine::Material* material) {
    // The slot count is kept: a renderer with three slots gets the material three times.
    for (const auto& ref : _renderers)
        if (engine::MeshRenderer* renderer = ref.Get())
            renderer->SetSharedMaterials(
                std::vector<engine::Material*>(renderer->SharedMaterials().size(), material));
}

void SkinDecoration::ResetMaterial() {
    for (size_t i = 0; i < _cachedMaterials.size() && i < _renderers.size(); ++i) {
        engine::MeshRenderer* renderer = _renderers[i].Get();
        if (!renderer) continue;
        std::vector<engine::Material*> materials;
        for (const auto& m : _cachedMaterials[i])
            materials.push_back(m.Get());
        renderer->SetSharedMaterials(materials);
    }
}

} // namespace Game::Characters

QUORVEL_TYPE_NAMED(Game::Characters::SkinDecoration, "SkinDecoration") {
    using Game::Characters::SkinDecoration;
    type.Base<engine::Behaviour>().Field<&SkinDecoration::_renderers>("_renderers");
}
