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
    Material* body = SharedMaterial();
    bool given = body != nullptr; // content named the body's material
    if (!given)
        for (auto& part : _parts)
            if (Renderer* r = part.Get(); r && (body = r->SharedMaterial())) break;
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
    if (!given) {
        Renderer::SetSharedMaterial(body);
    } else {
        Apply(body);
    }
}

bool BodyRenderer::IsAuthoredLook(const Material* m) const {
    if (!m) return true;
    for (auto& look : _ownLooks)
        if (look.Get() == m) return true;
    return false;
}

void BodyRenderer::Apply(Material* m) {
    bool authored = IsAuthoredLook(m);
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
        }
        part->SetSharedMaterials(slots);
    }
}

void BodyRenderer::SetSharedMaterial(Material* material) {
    Renderer::SetSharedMaterial(material);
    if (_woken) Apply(material);
}

void BodyRenderer::SetSharedMaterials(const std::vector<Material*>& materials) {
    SetSharedMaterial(materials.empty() ? nullptr : materials.front());
}

Material* BodyRenderer::GetMaterial() {
    Material* before = SharedMaterial();
    if (!before) return nullptr;
    Material* own = Renderer::GetMaterial();
    if (own != before) {
        // A new copy: it stands for the body's own material from now on.
        if (IsAuthoredLook(before)) _ownLooks.emplace_back(own);
        if (_woken) Apply(own);
    }
    return own;
}

std::vector<Material*> BodyRenderer::GetMaterials() {
    Material* m = GetMaterial();
    return m ? std::vector<Material*>{m} : std::vector<Material*>{};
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
    if (materialIndex == 0) Renderer::SetPropertyBlock(block, 0);
    for (auto& part : _parts)
        if (Renderer* r = part.Get();
            r && size_t(materialIndex) < std::max<size_t>(r->SharedMaterials().size(), 1))
            r->SetPropertyBlock(block, materialIndex);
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
