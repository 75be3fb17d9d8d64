#include "engine/render/BodyRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>

namespace engine {

void BodyRenderer::Awake() {
    if (_parts.empty())
        RefreshParts();
    else
        Snapshot();
    _woken = true;
}

void BodyRenderer::RefreshParts() {
    _parts.clear();
    for (MeshRenderer* part : gameObject().GetComponentsInChildren<MeshRenderer>(true))
        _parts.emplace_back(part);
    Snapshot();
}

void BodyRenderer::Snapshot() {
    _authored.clear();
    _showsBody.clear();
    Material* first = nullptr;
    for (auto& part : _parts)
        if (Renderer* r = part.Get(); r && (first = r->SharedMaterial())) break;
    // Content named a material of its own for the body. (The first part's material, as a copy of
    // a woken body carries it, is not one: that body keeps its accents.)
    Material* body = SharedMaterial();
    bool given = body && body != first;
    if (!given) body = first;
    for (auto& part : _parts) {
        Renderer* r = part.Get();
        std::vector<Ref<Material>> own;
        if (r) own = r->SharedMaterials();
        // A body material named in content is the whole body's look.
        if (given && own.empty()) own.emplace_back(body);
        _showsBody.push_back(r && body && (given || r->SharedMaterial() == body));
        _authored.push_back(std::move(own));
    }
    _ownLooks.clear();
    if (body) _ownLooks.emplace_back(body);
    if (!given)
        Renderer::SetSharedMaterial(body);
    else
        Apply();
}

bool BodyRenderer::IsAuthoredLook(const Material* m) const {
    if (!m) return true;
    for (auto& look : _ownLooks)
        if (look.Get() == m) return true;
    return false;
}

void BodyRenderer::Apply() {
    const auto& body = SharedMaterials();
    Material* m = body.empty() ? nullptr : body[0].Get();
    bool authored = IsAuthoredLook(m);
    _baseSlots.assign(_parts.size(), 0);
    for (size_t i = 0; i < _parts.size(); ++i) {
        Renderer* part = _parts[i].Get();
        if (!part) continue;
        const auto& own = _authored[i];
        size_t count = std::max<size_t>(own.size(), 1);
        // A model part has a slot per submesh, assigned or not.
        if (auto* meshPart = dynamic_cast<MeshRenderer*>(part))
            if (auto* filter = meshPart->gameObject().GetComponent<MeshFilter>();
                filter && filter->SharedMesh())
                count = std::max(count, size_t(filter->SharedMesh()->SubMeshCount()));
        std::vector<Material*> slots(count, m);
        if (authored) {
            slots.assign(own.size(), nullptr);
            for (size_t k = 0; k < own.size(); ++k)
                slots[k] = own[k].Get();
            if (_showsBody[i] && m) slots[0] = m;
            // An extra pass needs every surface slot filled, so it lands after them.
            if (body.size() > 1 && slots.size() < count) slots.resize(count, nullptr);
        }
        _baseSlots[i] = slots.size();
        // The body's further slots are extra passes (an outline) over every part.
        for (size_t k = 1; k < body.size(); ++k)
            slots.push_back(body[k].Get());
        part->SetSharedMaterials(slots);
    }
}

void BodyRenderer::SetSharedMaterial(Material* material) {
    Renderer::SetSharedMaterial(material);
    if (_woken) Apply();
}

void BodyRenderer::SetSharedMaterials(const std::vector<Material*>& materials) {
    Renderer::SetSharedMaterials(materials);
    if (_woken) Apply();
}

std::vector<Material*> BodyRenderer::GetMaterials() {
    Material* before = SharedMaterial();
    std::vector<Material*> own = Renderer::GetMaterials();
    if (!own.empty() && own[0] != before) {
        // A new copy of the body's material stands for it from now on.
        if (before && IsAuthoredLook(before)) _ownLooks.emplace_back(own[0]);
        if (_woken) Apply();
    } else if (_woken) {
        Apply(); // copies of the extra passes
    }
    return own;
}

Material* BodyRenderer::GetMaterial() {
    if (!SharedMaterial()) return nullptr;
    return GetMaterials()[0];
}

void BodyRenderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
    Renderer::SetPropertyBlock(block);
    for (auto& part : _parts)
        if (Renderer* r = part.Get()) r->SetPropertyBlock(block);
}

void BodyRenderer::SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex) {
    if (materialIndex < 0) {
        Renderer::SetPropertyBlock(block, materialIndex); // says what is wrong
        return;
    }
    if (size_t(materialIndex) < std::max<size_t>(SharedMaterials().size(), 1))
        Renderer::SetPropertyBlock(block, materialIndex);
    // Slot 0 is the body's surface: every surface slot of a part; slot k > 0 is the k-th extra pass.
    for (size_t i = 0; i < _parts.size(); ++i) {
        Renderer* r = _parts[i].Get();
        if (!r) continue;
        size_t base = i < _baseSlots.size() && _baseSlots[i]
                          ? _baseSlots[i]
                          : std::max<size_t>(r->SharedMaterials().size(), 1);
        size_t slots = std::max<size_t>(r->SharedMaterials().size(), 1);
        if (materialIndex == 0) {
            for (size_t k = 0; k < base; ++k)
                r->SetPropertyBlock(block, int(k));
        } else if (base + size_t(materialIndex) - 1 < slots) {
            r->SetPropertyBlock(block, int(base + size_t(materialIndex) - 1));
        }
    }
}

Bounds BodyRenderer::GetBounds() const {
    Bounds all;
    bool any = false;
    for (auto& part : _parts) {
        const Renderer* r = part.Get();
        if (!r) continue;
        Bounds b = r->GetBounds();
        if (!any)
            all = b, any = true;
        else
            all.Encapsulate(b);
    }
    return any ? all : Renderer::GetBounds();
}

void BodyRenderer::Collect(const ViewInfo&, DrawList&) {
    for (auto& part : _parts)
        if (const Renderer* r = part.Get(); r && r->IsVisible()) {
            MarkVisible();
            return;
        }
}

} // namespace engine

QUORVEL_TYPE_NAMED(engine::BodyRenderer, "BodyRenderer") {
    type.Base<engine::Renderer>().Field<&engine::BodyRenderer::_parts>("_parts");
}
