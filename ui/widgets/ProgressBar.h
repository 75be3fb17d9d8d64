// A bar that shows a value from 0 to 1 on a slider or an image's fill, gliding to each new value,
// optionally coloured by progress and labelled in percent; or following a float data object.
#pragma once

#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "foundation/data/FloatObject.h"
#include "foundation/data/ValueObserverBase.h"
#include "foundation/extensions/Optional.h"

namespace engine::ui {
class Image;
class Slider;
class Text;
} // namespace engine::ui

namespace quorvel::Runtime::UI {

enum class BarType { Linear = 0, ImageFill = 1 };
enum class TextType { Percents = 0 };

class ProgressBar : public ValueObserverBase<float> {
public:
    void UpdateValue(float normalizedValue);
    void UpdateValueNonInterpolate(float normalizedValue);
    float progress() const { return _progress; }
    const quorvel::Extensions::Optional<float>& lerpTime() const { return _interpolationTime; }
    void SetLerpTime(quorvel::Extensions::Optional<float> time) { _interpolationTime = time; }

    void OnEnable() override;
    void OnDisable() override;

private:
    QUORVEL_REFLECTED
    engine::Routine Interpolate(float target);
    void OnSourceChanged(float value);

    BarType _type = BarType::Linear;
    engine::Ref<engine::ui::Image> _graphic;
    engine::Ref<engine::ui::Slider> _slider;
    engine::Ref<FloatObject> _source;
    bool _useSourceRawValue = false;
    quorvel::Extensions::Optional<float> _interpolationTime{true, 1.0f};
    bool _useColorLerp = false;
    engine::Color _minColor = engine::Color::White();
    engine::Color _maxColor = engine::Color::White();
    bool _useText = false;
    engine::Ref<engine::ui::Text> _text;
    TextType _textType = TextType::Percents;
    engine::RoutineHandle _interpolation;
    float _progress = 0;
};

} // namespace quorvel::Runtime::UI
