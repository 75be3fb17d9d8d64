// Base of everything the scene renderer draws (meshes, lines, particles): the material slots,
// shared versus per-renderer material instances, and property blocks for the whole renderer or
// one slot. Enabled renderers on active objects are drawn by every camera whose culling mask
// holds their layer. The material and property-block calls are virtual so that a body made of
// several renderers (BodyRenderer) answers them for all its parts.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/math/Bounds.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"

#include <memory>
#include <vector>

namespace engine {

class Renderer : public Behaviour {
public:
    ~Renderer() override;

    // Every live renderer, in the order they went live.
    static const std::vector<Renderer*>& All();

    // The materials as assigned (shared between renderers); an empty slot draws the default.
    const std::vector<Ref<Material>>& SharedMaterials() const { return _materials; }
    Material* SharedMaterial() const { return _materials.empty() ? nullptr : _materials[0].Get(); }
    virtual void SetSharedMaterial(Material* material);
    virtual void SetSharedMaterials(const std::vector<Material*>& materials);

    // This renderer's own copy of slot 0, made on first use and assigned in place of the shared
    // one; changing it changes only this renderer. Null when the slot is empty.
    virtual Material* GetMaterial();
    // Own copies of every slot, made as needed.
    virtual std::vector<Material*> GetMaterials();
    // Puts `material` in slot 0 as it is (no copy).
    void SetMaterial(Material* material) { SetSharedMaterial(material); }

    // Overrides applied at draw time. Without a slot the block covers the whole renderer; a slot's
    // block is applied on top of it for that slot. Setting an empty block removes it.
    virtual void SetPropertyBlock(const MaterialPropertyBlock& block);
    virtual void SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex);
    // Copies the current block into `out` (an empty block when none is set).
    void GetPropertyBlock(MaterialPropertyBlock& out) const;
    void GetPropertyBlock(MaterialPropertyBlock& out, int materialIndex) const;
    bool HasPropertyBlock() const;

    // World-space box around what this renderer draws.
    virtual Bounds GetBounds() const;
    bool IsVisible() const { return _visibleFrame + 1 >= _frame; }

    // Adds this renderer's draw items for one camera.
    virtual void Collect(const ViewInfo& view, DrawList& out) = 0;

    // Called by the scene renderer each frame before collecting (so IsVisible reads current).
    static void BeginFrame();
    void MarkVisible() { _visibleFrame = _frame; }

protected:
    Renderer() = default;
    void OnEnable() override;
    void OnDisable() override;

    const Material* SlotMaterial(size_t slot) const;
    const MaterialPropertyBlock* RendererBlock() const {
        return _rendererBlock.IsEmpty() ? nullptr : &_rendererBlock;
    }
    const MaterialPropertyBlock* SlotBlock(size_t slot) const;
    // Fills the material, blocks and queue of an item for a slot.
    void FillSlot(DrawItem& item, size_t slot) const;

private:
    QUORVEL_REFLECTED
    std::vector<Ref<Material>> _materials;
    std::vector<std::unique_ptr<Material>> _instances;
    MaterialPropertyBlock _rendererBlock;
    std::vector<MaterialPropertyBlock> _slotBlocks;
    int _registryIndex = -1;
    uint64_t _visibleFrame = 0;
    static inline uint64_t _frame = 2;
};

} // namespace engine
