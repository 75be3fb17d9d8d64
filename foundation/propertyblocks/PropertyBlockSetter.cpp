/*
 * Collects property values in one block and pushes it to a renderer slot after each change. Init
 * finds the renderer, settles the default property name and empties the block, so it has to run
 * before the setters. GetColor needs only the renderer that Init found.
 */
#include "foundation/propertyblocks/PropertyBlockSetter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace quorvel::Runtime::Other {

void PropertyBlockSetter::Awake() {
    // An Init called before Awake is kept; running it again would clear values already set.
    if (!_initialized) Init();
}

void PropertyBlockSetter::Init() {
    _renderer = gameObject().GetComponent<engine::Renderer>();
    switch (_basePropertyType) {
    case BaseProperties::Custom:
        _property = _propertyName;
        break;
    case BaseProperties::_Color:
        _property = "_Color";
        break;
    case BaseProperties::_MainTex:
        _property = "_MainTex";
        break;
    }
    _propertyBlock.Clear();
    _initialized = true;
}

void PropertyBlockSetter::Apply() {
    // Also empty before Init has run: the setter's value is then logged as an error and not shown.
    engine::Renderer* renderer = _renderer.Get();
    if (!renderer) {
        engine::Log::Error("PropertyBlockSetter: no renderer on '" + gameObject().Name() + "'", this);
        return;
    }
    // The whole block goes out each time, so a colour set earlier stays when a float is set later.
    renderer->SetPropertyBlock(_propertyBlock, _materialId);
}

void PropertyBlockSetter::SetColor(const std::string& name, const engine::Color& colour) {
    _propertyBlock.SetColor(name, colour);
    Apply();
}

void PropertyBlockSetter::SetFloat(const std::string& name, float f) {
    _propertyBlock.SetFloat(name, f);
    Apply();
}

void PropertyBlockSetter::SetTexture(const std::string& name, engine::Texture2D* texture) {
    _propertyBlock.SetTexture(name, texture);
    Apply();
}

engine::Color PropertyBlockSetter::GetColor(const std::string& name, int materialId) const {
    // With two materials, ids 0 and 1 are read, while -1 and 2 give white.
    const engine::Renderer* renderer = _renderer.Get();
    if (!renderer || materialId < 0 || size_t(materialId) >= renderer->SharedMaterials().size())
        return engine::Color::White();
    const engine::Material* material = renderer->SharedMaterials()[size_t(materialId)].Get();
    return material ? material->GetColor(name) : engine::Color::White();
}

} // namespace quorvel::Runtime::Other

QUORVEL_ENUM(quorvel::Runtime::Other::BaseProperties, {{"Custom", 0}, {"_Color", 1}, {"_MainTex", 2}});

QUORVEL_TYPE_NAMED(quorvel::Runtime::Other::PropertyBlockSetter, "PropertyBlockSetter") {
    using quorvel::Runtime::Other::PropertyBlockSetter;
    // The renderer and `_property` are left out because Init derives them.
    type.Base<engine::Behaviour>()
        .Field<&PropertyBlockSetter::_basePropertyType>("_basePropertyType")
        .Field<&PropertyBlockSetter::_propertyName>("_propertyName")
        .Field<&PropertyBlockSetter::_materialId>("_materialId");
}
