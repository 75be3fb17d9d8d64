// Scales a screen-overlay canvas so a layout made for one resolution fits every screen: either a
// constant factor, or the screen against a reference resolution, matched on width, height or a
// blend of both (the game uses 1080 x 1920 matched at 0.5).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/math/Vector2.h"

namespace engine::ui {

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

class CanvasScaler final : public Behaviour {
    QUORVEL_REFLECTED
public:
    CanvasScaler() = default;

    ScaleMode UiScaleMode() const { return _uiScaleMode; }
    void SetUiScaleMode(ScaleMode mode) { _uiScaleMode = mode; }
    float ConstantScaleFactor() const { return _scaleFactor; }
    // The setters refuse values that are not finite numbers (logged, nothing changes).
    void SetConstantScaleFactor(float f);
    Vector2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(const Vector2& r);
    ScreenMatchMode MatchMode() const { return _screenMatchMode; }
    void SetMatchMode(ScreenMatchMode mode) { _screenMatchMode = mode; }
    // 0 matches the width, 1 the height; between them the factors blend logarithmically, so 0.5
    // treats a screen twice as wide and half as tall as the reference like the reference.
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float m);

    // Screen pixels per canvas unit on a screen of this size; 1 where the settings give no
    // positive finite factor.
    float ScaleFactorFor(const Vector2& screenSize) const;

private:
    float Compute(const Vector2& screenSize) const;

    ScaleMode _uiScaleMode = ScaleMode::ConstantPixelSize;
    float _scaleFactor = 1.0f;
    Vector2 _referenceResolution{800.0f, 600.0f};
    ScreenMatchMode _screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float _matchWidthOrHeight = 0.0f;
};

} // namespace engine::ui
