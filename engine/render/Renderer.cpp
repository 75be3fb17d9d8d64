/*
 * Keeps the list of live renderers and settles what each material slot is drawn with. OnEnable and
 * OnDisable add and remove a renderer, and _registryIndex holds its place in the list, or -1 while
 * it is out. Subclasses call FillSlot from Collect to get a slot's material, property blocks and
 * queue.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*> all;
    return all;
}
} // namespace

// Takes a renderer destroyed while live out of the list, which would otherwise keep a dangling
// pointer. In a destructor the call runs this class's OnDisable, not an override.
Renderer::~Renderer() {
    if (_registryIndex >= 0) OnDisable();
}

const std::vector<Renderer*>& Renderer::All() {
    return Registry();
}

Bounds Renderer::GetBounds() const {
    return {transform().Position(), Vector3::Zero()};
}

// IsVisible allows a lag of one frame, so a renderer drawn last frame still counts after this. The
// counter starts at 2 so that a renderer never drawn, at 0, does not.
void Renderer::BeginFrame() {
    ++_frame;
}

void Renderer::OnEnable() {
    if (_registryIndex >= 0) return;
    _registryIndex = int(Registry().size());
    Registry().push_back(this);
}

void Renderer::OnDisable() {
    if (_registryIndex < 0) return;
    // Order-keeping removal: draw order follows the order renderers went live.
    auto& all = Registry();
    all.erase(all.begin() + _registryIndex);
    // Everything behind the gap moves down one: removing index 1 of 4 turns 2 and 3 into 1 and 2.
    for (size_t i = size_t(_registryIndex); i < all.size(); ++i)
        all[i]->_registryIndex = int(i);
    _registryIndex = -1;
}

void Renderer::SetSharedMaterial(Material* material) {
    if (_materials.empty()) _materials.emplace_back();
    _materials[0] = material;
}

void Renderer::SetSharedMaterials(const std::vector<Material*>& materials) {
    _materials.assign(materials.begin(), materials.end());
}

Material* Renderer::GetMaterial() {
    if (_materials.empty()) return nullptr;
    return Renderer::GetMaterials()[0]; // this renderer's own slots, whatever a subclass adds
}

// A slot that already holds one of this renderer's copies keeps it, so repeated calls return the
// same pointers. Two slots sharing a material get a copy each. Copies stay in _instances after a
// slot is reassigned, so pointers handed out earlier live as long as the renderer.
std::vector<Material*> Renderer::GetMaterials() {
    std::vector<Material*> out;
    for (auto& slot : _materials) {
        Material* shared = slot.Get();
        bool own = false;
        for (auto& inst : _instances)
            own = own || inst.get() == shared;
        if (shared && !own) {
            _instances.push_back(Material::Instantiate(*shared));
            slot = _instances.back().get();
        }
        out.push_back(slot.Get());
    }
    return out;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
    _rendererBlock = block;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex) {
    // Slot 0 is accepted even without materials, because it still draws with the default one.
    if (materialIndex < 0 || size_t(materialIndex) >= std::max<size_t>(_materials.size(), 1)) {
        Log::Error("Material index " + std::to_string(materialIndex) + " is out of range for the renderer '" +
                       gameObject().Name() + "'.",
                   this);
        return;
    }
    if (_slotBlocks.size() <= size_t(materialIndex)) _slotBlocks.resize(size_t(materialIndex) + 1);
    _slotBlocks[size_t(materialIndex)] = block;
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out) const {
    out = _rendererBlock;
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out, int materialIndex) const {
    const MaterialPropertyBlock* b = materialIndex >= 0 ? SlotBlock(size_t(materialIndex)) : nullptr;
    out = b ? *b : MaterialPropertyBlock();
}

bool Renderer::HasPropertyBlock() const {
    if (!_rendererBlock.IsEmpty()) return true;
    for (auto& b : _slotBlocks)
        if (!b.IsEmpty()) return true;
    return false;
}

const Material* Renderer::SlotMaterial(size_t slot) const {
    const Material* m = slot < _materials.size() ? _materials[slot].Get() : nullptr;
    return m ? m : &Material::Default();
}

// An empty block counts as none, so callers get null for it.
const MaterialPropertyBlock* Renderer::SlotBlock(size_t slot) const {
    return slot < _slotBlocks.size() && !_slotBlocks[slot].IsEmpty() ? &_slotBlocks[slot] : nullptr;
}

// Order matters: the renderer's block comes first and the slot's second. Both point into this
// renderer, so the item must be used before a SetPropertyBlock call grows _slotBlocks.
void Renderer::FillSlot(DrawItem& item, size_t slot) const {
    item.material = SlotMaterial(slot);
    item.blocks[0] = RendererBlock();
    item.blocks[1] = SlotBlock(slot);
    item.queue = item.material->RenderQueue();
}

} // namespace engine

// Only the assigned materials are registered; copies and property blocks exist at run time alone.
QUORVEL_TYPE_NAMED(engine::Renderer, "Renderer") {
    type.Base<engine::Behaviour>().Field<&engine::Renderer::_materials>("_materials");
}
