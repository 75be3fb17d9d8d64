/*
 * Reads and writes surface values by name. Four built-in names go to fields of their own, while
 * other names go to per-type lists in _properties. Typed accessors and named ones therefore see
 * the same main colour and texture.
 */
#include "engine/render/Material.h"

namespace engine {

Material::Material(const Color& color, RenderMode mode) : _color(color), _renderMode(mode) {}

// Fields are copied one by one, so a new field must be added here or instances lose it. The
// texture reference is copied, not the texture: source and instance share the same picture.
std::unique_ptr<Material> Material::Instantiate(const Material& source) {
    auto copy = std::make_unique<Material>();
    copy->SetName(source.Name() + " (Instance)");
    copy->_color = source._color;
    copy->_mainTexture = source._mainTexture;
    copy->_renderMode = source._renderMode;
    copy->_shader = source._shader;
    copy->_renderQueue = source._renderQueue;
    copy->_emissionColor = source._emissionColor;
    copy->_glossiness = source._glossiness;
    copy->_properties = source._properties;
    return copy;
}

Material& Material::Default() {
    static Material material;
    // The initialiser of a function-level static runs once, so the name is set on the first call
    // and later calls leave it alone.
    static bool named = (material.SetName("Default-Material"), true);
    (void)named;
    return material;
}

Color Material::GetColor(std::string_view name) const {
    // Built-in names are tested before the list, and SetColor routes them the same way, so the two
    // must stay in step.
    if (name == COLOR) return _color;
    if (name == EMISSION_COLOR) return _emissionColor;
    const Color* c = MaterialProperties::Find(_properties.colors, name);
    return c ? *c : Color::White();
}
void Material::SetColor(std::string_view name, const Color& c) {
    if (name == COLOR)
        _color = c;
    else if (name == EMISSION_COLOR)
        _emissionColor = c;
    else
        MaterialProperties::Set(_properties.colors, name, c);
}
float Material::GetFloat(std::string_view name) const {
    if (name == GLOSSINESS) return _glossiness;
    // Lists are separate per type: a colour and a float may carry the same name without clashing.
    const float* f = MaterialProperties::Find(_properties.floats, name);
    return f ? *f : 0.0f;
}
void Material::SetFloat(std::string_view name, float f) {
    if (name == GLOSSINESS)
        _glossiness = f;
    else
        MaterialProperties::Set(_properties.floats, name, f);
}
Texture2D* Material::GetTexture(std::string_view name) const {
    if (name == MAIN_TEX) return _mainTexture.Get();
    const Ref<Texture2D>* t = MaterialProperties::Find(_properties.textures, name);
    return t ? t->Get() : nullptr;
}
void Material::SetTexture(std::string_view name, Texture2D* t) {
    if (name == MAIN_TEX)
        _mainTexture = t;
    else
        MaterialProperties::Set(_properties.textures, name, Ref<Texture2D>(t));
}
bool Material::HasProperty(std::string_view name) const {
    // Built-in names count as present even when the main texture is null.
    return name == COLOR || name == MAIN_TEX || name == EMISSION_COLOR || name == GLOSSINESS ||
           MaterialProperties::Find(_properties.colors, name) ||
           MaterialProperties::Find(_properties.floats, name) ||
           MaterialProperties::Find(_properties.textures, name);
}

} // namespace engine

// Names and numbers here must match the enum's declaration.
QUORVEL_ENUM(engine::RenderMode, {{"Opaque", 0}, {"Transparent", 1}});
QUORVEL_ENUM(engine::ShaderKind, {{"Lit", 0}, {"Unlit", 1}});
// _properties is not registered, so named extras are not among the reflected fields.
QUORVEL_TYPE_NAMED(engine::Material, "Material") {
    type.Base<engine::Asset>()
        .Field<&engine::Material::_color>("_color")
        .Field<&engine::Material::_mainTexture>("_mainTexture")
        .Field<&engine::Material::_renderMode>("_renderMode")
        .Field<&engine::Material::_shader>("_shader")
        .Field<&engine::Material::_renderQueue>("_renderQueue")
        .Field<&engine::Material::_emissionColor>("_emissionColor")
        .Field<&engine::Material::_glossiness>("_glossiness");
}
