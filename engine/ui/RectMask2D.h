// Clips everything below it to its rectangle, for drawing and for the pointer: the viewport of
// a scroll view. Axis-aligned in canvas space (a rotated mask clips to its bounds).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

namespace engine::ui {

class RectMask2D final : public Behaviour {
    QUORVEL_REFLECTED
public:
    RectMask2D() = default;

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine::ui
