/*
 * Turns a value into what the bar shows: a fill or slider position, a tint, a percent label and a
 * change event. UpdateValue glides by running a routine that calls UpdateValueNonInterpolate once
 * a frame, so all drawing happens in that one method. With a source set, values enter through
 * OnSourceChanged, which scales them to 0..1 unless raw values are asked for. _progress is both
 * the last value shown and the point where the next glide starts.
 */
#include "ui/widgets/ProgressBar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <string>

namespace quorvel::Runtime::UI {

void ProgressBar::UpdateValueNonInterpolate(float v) {
    // A NaN or infinity leaves the bar as it was. Other values are clamped, so 1.3 shows as 1.
    if (!std::isfinite(v)) return;
    v = engine::Mathf::Clamp01(v);
    _progress = v;
    const engine::Color tint = engine::Color::Lerp(_minColor, _maxColor, v);
    if (_type == BarType::ImageFill) {
        if (engine::ui::Image* image = _graphic.Get()) {
            image->SetFillAmount(v);
            if (_useColorLerp) image->SetColor(tint);
        }
    } else if (engine::ui::Slider* slider = _slider.Get()) {
        slider->SetNormalizedValue(v);
        if (_useColorLerp)
            if (engine::ui::Graphic* fill = slider->TargetGraphic()) fill->SetColor(tint);
    }
    if (_useText && _textType == TextType::Percents)
        if (engine::ui::Text* text = _text.Get())
            text->SetText(std::to_string(static_cast<int>(std::lround(v * 100.0f))) + "%");
    InvokeValueChanged(v);
}

void ProgressBar::UpdateValue(float v) {
    // Two glides at once would both write _progress, so the old one stops first. Written as
    // !(value > 0), the test also sends a NaN time down the immediate path.
    StopRoutine(_interpolation);
    if (!_interpolationTime.enabled || !(_interpolationTime.value > 0) || !gameObject().ActiveInHierarchy()) {
        UpdateValueNonInterpolate(v);
        return;
    }
    _interpolation = StartRoutine(Interpolate(v));
}

engine::Routine ProgressBar::Interpolate(float target) {
    const float time = _interpolationTime.value;
    for (float t = 0; t < time; t += engine::Time::DeltaTime()) {
        // Each step starts from the progress already shown, not from where the glide began: going
        // from 0 to 1, steps at a quarter and a half of the time show 0.25 and then 0.625.
        UpdateValueNonInterpolate(engine::Mathf::Lerp(_progress, target, t / time));
        co_await engine::NextFrame();
    }
}

void ProgressBar::OnSourceChanged(float value) {
    FloatObject* source = _source.Get();
    if (!source) return;
    float shown = value;
    if (!_useSourceRawValue) {
        const float range = source->MaxValue() - source->MinValue();
        // With a range of 10 to 60, a value of 35 gives 0.5. An empty or reversed range gives 0
        // instead of a division by zero.
        shown = range > 0 ? engine::Mathf::Clamp01((value - source->MinValue()) / range) : 0.0f;
    }
    UpdateValue(shown);
}

void ProgressBar::OnEnable() {
    FloatObject* source = _source.Get();
    if (!source) return;
    if (ObserveTarget()) source->BindEvent(this, &ProgressBar::OnSourceChanged);
    OnSourceChanged(source->Value());
}

void ProgressBar::OnDisable() {
    if (FloatObject* source = _source.Get(); source && ObserveTarget())
        source->UnbindEvent(this, &ProgressBar::OnSourceChanged);
}

} // namespace quorvel::Runtime::UI

namespace UI = quorvel::Runtime::UI;

QUORVEL_ENUM(UI::BarType, {{"Linear", 0}, {"ImageFill", 1}});
QUORVEL_ENUM(UI::TextType, {{"Percents", 0}});
QUORVEL_TYPE_NAMED(UI::ProgressBar, "ProgressBar") {
    UI::ProgressBar::RegisterFields(type);
    type.Field<&UI::ProgressBar::_type>("_type")
        .Field<&UI::ProgressBar::_graphic>("_graphic")
        .Field<&UI::ProgressBar::_slider>("_slider")
        .Field<&UI::ProgressBar::_source>("_source")
        .Field<&UI::ProgressBar::_useSourceRawValue>("_useSourceRawValue")
        .Field<&UI::ProgressBar::_interpolationTime>("_interpolationTime")
        .Field<&UI::ProgressBar::_useColorLerp>("_useColorLerp")
        .Field<&UI::ProgressBar::_minColor>("_minColor")
        .Field<&UI::ProgressBar::_maxColor>("_maxColor")
        .Field<&UI::ProgressBar::_useText>("_useText")
        .Field<&UI::ProgressBar::_text>("_text")
        .Field<&UI::ProgressBar::_textType>("_textType")
        .Method<&UI::ProgressBar::UpdateValue>("UpdateValue")
        .Method<&UI::ProgressBar::UpdateValueNonInterpolate>("UpdateValueNonInterpolate");
}
