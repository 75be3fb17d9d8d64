// Sets shader properties of one material slot of the renderer on its object through a property
// block, so renderers sharing a material can still differ (shards fading out one by one). Reads
// go to the shared material, not the block.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/math/Color.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Renderer.h"

#include <string>

namespace quorvel::Runtime::Other {

enum class BaseProperties { Custom = 0, _Color = 1, _MainTex = 2 };

class PropertyBlockSetter : public engine::Behaviour {
public:
    void Init();
    void SetColor(const engine::Color& colour) { SetColor(_property, colour); }
    void SetColor(const std::string& name, const engine::Color& colour);
    void SetFloat(float f) { SetFloat(_property, f); }
    void SetFloat(const std::string& name, float f);
    void SetTexture(engine::Texture2D* texture) { SetTexture(_property, texture); }
    void SetTexture(const std::string& name, engine::Texture2D* texture);
    // The shared material's colour in that slot; white where there is none.
    engine::Color GetColor(int materialId) const { return GetColor(_propertyName, materialId); }
    engine::Color GetColor(const std::string& name, int materialId) const;

    const std::string& Property() const { return _property; }

protected:
    void Awake() override;

private:
    QUORVEL_REFLECTED
    void Apply();

    BaseProperties _basePropertyType = BaseProperties::_Color;
    std::string _propertyName = "_Color";
    int _materialId = 0;
    engine::Ref<engine::Renderer> _renderer;
    std::string _property;
    engine::MaterialPropertyBlock _propertyBlock;
    bool _initialized = false;
};

} // namespace quorvel::Runtime::Other
