/*
 * Works out how many screen pixels one canvas unit covers, from a constant or from the screen size
 * against the reference resolution. Setters drop non-finite input, and ScaleFactorFor checks the
 * result of Compute once more, so its callers get a positive finite factor.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {
// Returns true when the caller must keep its old value.
bool Refused(bool finite, const CanvasScaler* scaler) {
    if (!finite) Log::Error("CanvasScaler settings must be finite numbers.", scaler);
    return !finite;
}
} // namespace

void CanvasScaler::SetConstantScaleFactor(float f) {
    if (!Refused(std::isfinite(f), this)) _scaleFactor = f;
}

void CanvasScaler::SetReferenceResolution(const Vector2& r) {
    if (!Refused(std::isfinite(r.x) && std::isfinite(r.y), this)) _referenceResolution = r;
}

void CanvasScaler::SetMatchWidthOrHeight(float m) {
    if (!Refused(std::isfinite(m), this)) _matchWidthOrHeight = m;
}

float CanvasScaler::ScaleFactorFor(const Vector2& screenSize) const {
    float factor = Compute(screenSize);
    // NaN fails the comparison, so it falls back to 1 like zero, negative and infinite factors.
    return factor > 0.0f && std::isfinite(factor) ? factor : 1.0f;
}

float CanvasScaler::Compute(const Vector2& screenSize) const {
    if (_uiScaleMode == ScaleMode::ConstantPixelSize) return _scaleFactor > 0.0f ? _scaleFactor : 1.0f;
    // Keeps the divisions below away from zero and the logarithms away from zero or negative
    // ratios.
    if (_referenceResolution.x <= 0.0f || _referenceResolution.y <= 0.0f || screenSize.x <= 0.0f ||
        screenSize.y <= 0.0f)
        return 1.0f;
    float byWidth = screenSize.x / _referenceResolution.x, byHeight = screenSize.y / _referenceResolution.y;
    switch (_screenMatchMode) {
    case ScreenMatchMode::Expand:
        // For an 800 x 600 reference on a 1600 x 900 screen the ratios are 2 and 1.5. Expand takes
        // 1.5, so the canvas is at least the reference size on both axes; Shrink takes 2, so it is
        // at most that.
        return std::min(byWidth, byHeight);
    case ScreenMatchMode::Shrink:
        return std::max(byWidth, byHeight);
    case ScreenMatchMode::MatchWidthOrHeight:
        break;
    }
    float t = Mathf::Clamp01(_matchWidthOrHeight);
    // Averages exponents rather than ratios: 2 and 1.5 at t = 0.5 give sqrt(2 * 1.5), about 1.73.
    return std::exp2(Mathf::LerpUnclamped(std::log2(byWidth), std::log2(byHeight), t));
}

} // namespace engine::ui

QUORVEL_ENUM(engine::ui::ScaleMode, {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}});
QUORVEL_ENUM(engine::ui::ScreenMatchMode, {{"MatchWidthOrHeight", 0}, {"Expand", 1}, {"Shrink", 2}});

QUORVEL_TYPE_NAMED(engine::ui::CanvasScaler, "CanvasScaler") {
    type.Base<engine::Behaviour>()
        .Field<&engine::ui::CanvasScaler::_uiScaleMode>("_uiScaleMode")
        .Field<&engine::ui::CanvasScaler::_scaleFactor>("_scaleFactor")
        .Field<&engine::ui::CanvasScaler::_referenceResolution>("_referenceResolution")
        .Field<&engine::ui::CanvasScaler::_screenMatchMode>("_screenMatchMode")
        .Field<&engine::ui::CanvasScaler::_matchWidthOrHeight>("_matchWidthOrHeight");
}
