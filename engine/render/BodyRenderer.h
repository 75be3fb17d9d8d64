// A character's body drawn by several part renderers (a primitive per bone) that the rest of the
// game treats as one renderer: skins, damage flashes and outlines call the usual Renderer methods
// on "the body renderer", and every part follows. It draws nothing itself.
//
// - Parts: `_parts` as listed in content, or else every MeshRenderer below this object when it
//   wakes (RefreshParts gathers again). Parts destroyed since are skipped.
// - The body's material is the first part's, and parts that show it are the body; parts with other
//   materials (a face, trousers) are accents. A body material named in content (`_materials`)
//   other than the first part's is worn by every part, with no accents.
// - SetSharedMaterial / SetMaterial(m) put m on every slot of every part. Setting the body's own
//   material back (the authored one, or the copy GetMaterial made) restores the authored look,
//   accents included; null does the same.
// - GetMaterial() makes the body's own copy of its material, once, and the body parts draw with
//   it: changing its colour changes the whole body at once. Accents keep theirs.
// - Further body slots (SetSharedMaterials({body, outline})) are extra passes drawn over every
//   part after its own slots; SetSharedMaterials({body}) takes them off again.
// - Property blocks: the whole-renderer block goes to every part; the block of slot 0 to every
//   surface slot of each part, of slot k > 0 to that extra pass.
#pragma once

#include "engine/render/Renderer.h"

namespace engine {

class BodyRenderer : public Renderer {
public:
    const std::vector<Ref<Renderer>>& Parts() const { return _parts; }
    // Takes every MeshRenderer below this object as the parts, and their materials as authored.
    void RefreshParts();

    void SetSharedMaterial(Material* material) override;
    void SetSharedMaterials(const std::vector<Material*>& materials) override;
    Material* GetMaterial() override;
    std::vector<Material*> GetMaterials() override;
    void SetPropertyBlock(const MaterialPropertyBlock& block) override;
    void SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex) override;

    // The box around every live part.
    Bounds GetBounds() const override;
    void Collect(const ViewInfo& view, DrawList& out) override;

protected:
    void Awake() override;

private:
    QUORVEL_REFLECTED
    void Snapshot();
    bool IsAuthoredLook(const Material* m) const;
    // Puts the body's slots on the parts: slot 0 as the surface (the authored look when it is the
    // body's own material or null), the others as extra passes after each part's own slots.
    void Apply();

    std::vector<Ref<Renderer>> _parts;
    // Per part, its materials as authored, and whether it showed the body's material.
    std::vector<std::vector<Ref<Material>>> _authored;
    std::vector<bool> _showsBody;
    std::vector<Ref<Material>> _ownLooks; // the authored body material and the copies made of it
    std::vector<size_t> _baseSlots;       // per part, its surface slots before the extra passes
    bool _woken = false;
};

} // namespace engine
