/*
 * Passes named overrides through to the block's property lists and gives a neutral value for names
 * it does not hold.
 */
#include "engine/render/MaterialPropertyBlock.h"

#include "engine/render/Texture2D.h"

namespace engine {

void MaterialPropertyBlock::SetTexture(std::string_view name, Texture2D* t) {
    // Set deduces its type from both the list and the value, so the raw pointer must be wrapped
    // first.
    MaterialProperties::Set(_p.textures, name, Ref<Texture2D>(t));
}
Color MaterialPropertyBlock::GetColor(std::string_view name) const {
    const Color* c = MaterialProperties::Find(_p.colors, name);
    return c ? *c : Color::White();
}
float MaterialPropertyBlock::GetFloat(std::string_view name) const {
    const float* f = MaterialProperties::Find(_p.floats, name);
    return f ? *f : 0.0f;
}
Texture2D* MaterialPropertyBlock::GetTexture(std::string_view name) const {
    const Ref<Texture2D>* t = MaterialProperties::Find(_p.textures, name);
    return t ? t->Get() : nullptr;
}

} // namespace engine
