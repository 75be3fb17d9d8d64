// A directional light: its object's forward axis is the direction the light travels. The scene
// renderer lights with the brightest live one; with none, surfaces get ambient light only.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/math/Color.h"

#include <vector>

namespace engine {

class Light : public Behaviour {
public:
    Light() = default;
    ~Light() override;

    static const std::vector<Light*>& All();
    // The light the renderer uses: the live light with the highest intensity, or null.
    static Light* Sun();

    Color GetColor() const { return _color; }
    void SetColor(const Color& c) { _color = c; }
    float Intensity() const { return _intensity; }
    void SetIntensity(float i) { _intensity = i; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    QUORVEL_REFLECTED
    Color _color{1.0f, 0.96f, 0.9f, 1.0f};
    float _intensity = 0.8f;
    bool _registered = false;
};

} // namespace engine
