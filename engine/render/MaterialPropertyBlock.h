// Per-renderer overrides of material properties, applied at draw time without making a material
// instance: many renderers can share one material and still differ in colour or fade.
#pragma once

#include "engine/render/MaterialProperties.h"

namespace engine {

class MaterialPropertyBlock {
public:
    void SetColor(std::string_view name, const Color& c) { MaterialProperties::Set(_p.colors, name, c); }
    void SetFloat(std::string_view name, float f) { MaterialProperties::Set(_p.floats, name, f); }
    void SetTexture(std::string_view name, Texture2D* t);
    // Reads the block's own value; a property the block does not set reads as white, 0 or null.
    Color GetColor(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    Texture2D* GetTexture(std::string_view name) const;
    bool HasColor(std::string_view name) const {
        return MaterialProperties::Find(_p.colors, name) != nullptr;
    }
    bool HasFloat(std::string_view name) const {
        return MaterialProperties::Find(_p.floats, name) != nullptr;
    }
    bool HasTexture(std::string_view name) const {
        return MaterialProperties::Find(_p.textures, name) != nullptr;
    }

    bool IsEmpty() const { return _p.Empty(); }
    void Clear() { _p.Clear(); }
    const MaterialProperties& Properties() const { return _p; }

private:
    MaterialProperties _p;
};

} // namespace engine
