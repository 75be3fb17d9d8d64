// Sizes its rectangle to the preferred size of the layout group on the same object, per axis:
// the content of a scroll view grows with its rows.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

namespace engine::ui {

enum class FitMode { Unconstrained = 0, PreferredSize = 1 };

class ContentSizeFitter final : public Behaviour {
    QUORVEL_REFLECTED
public:
    ContentSizeFitter() = default;

    FitMode HorizontalFit() const { return _horizontalFit; }
    void SetHorizontalFit(FitMode m) { _horizontalFit = m; }
    FitMode VerticalFit() const { return _verticalFit; }
    void SetVerticalFit(FitMode m) { _verticalFit = m; }

    // Sets the size delta so the rectangle has the group's preferred size (called by the
    // canvas before the rectangle is laid out).
    void Fit();

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    FitMode _horizontalFit = FitMode::Unconstrained;
    FitMode _verticalFit = FitMode::Unconstrained;
};

} // namespace engine::ui
