// How a surface looks: main colour, optional main texture, opaque or transparent, lit or unlit,
// plus any named colours, floats and textures. Content shares one material between renderers;
// a renderer's own instance (Renderer::GetMaterial) is a copy that changes only that renderer.
//
// The built-in shaders read "_Color", "_MainTex", "_EmissionColor" and "_Glossiness".
#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Reflection.h"
#include "engine/render/MaterialProperties.h"
#include "engine/render/Texture2D.h"

#include <memory>

namespace engine {

enum class RenderMode { Opaque = 0, Transparent = 1 };
enum class ShaderKind { Lit = 0, Unlit = 1 };

class Material : public Asset {
public:
    static constexpr const char* COLOR = "_Color";
    static constexpr const char* MAIN_TEX = "_MainTex";
    static constexpr const char* EMISSION_COLOR = "_EmissionColor";
    static constexpr const char* GLOSSINESS = "_Glossiness";

    Material() = default;
    explicit Material(const Color& color, RenderMode mode = RenderMode::Opaque);
    // A copy named "<name> (Instance)" that can change without touching the source.
    static std::unique_ptr<Material> Instantiate(const Material& source);
    // What a renderer without a material draws with: opaque white, lit.
    static Material& Default();

    Color GetColor() const { return _color; }
    void SetColor(const Color& c) { _color = c; }
    Texture2D* MainTexture() const { return _mainTexture.Get(); }
    void SetMainTexture(Texture2D* t) { _mainTexture = t; }
    RenderMode Mode() const { return _renderMode; }
    void SetMode(RenderMode mode) { _renderMode = mode; }
    ShaderKind Shader() const { return _shader; }
    void SetShader(ShaderKind shader) { _shader = shader; }
    // Higher draws later; transparent materials default after every opaque one.
    int RenderQueue() const {
        return _renderQueue >= 0 ? _renderQueue : (_renderMode == RenderMode::Transparent ? 3000 : 2000);
    }
    void SetRenderQueue(int queue) { _renderQueue = queue; }

    // Named properties; "_Color" and "_MainTex" are the main colour and texture. A missing colour
    // reads as white, a missing float as 0, a missing texture as null.
    Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, const Color& c);
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float f);
    Texture2D* GetTexture(std::string_view name) const;
    void SetTexture(std::string_view name, Texture2D* t);
    bool HasProperty(std::string_view name) const;

private:
    QUORVEL_REFLECTED
    Color _color = Color::White();
    Ref<Texture2D> _mainTexture;
    RenderMode _renderMode = RenderMode::Opaque;
    ShaderKind _shader = ShaderKind::Lit;
    int _renderQueue = -1;
    Color _emissionColor = Color::Black();
    float _glossiness = 0.2f;
    MaterialProperties _properties;
};

} // namespace engine
