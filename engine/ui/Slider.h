// A value between a minimum and a maximum, shown by a fill rectangle stretched to the value and
// a handle placed at it, set by pressing or dragging along the slider.
#pragma once

#include "engine/assets/PersistentEvent.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class RectTransform;

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider final : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
    QUORVEL_REFLECTED
public:
    Slider() = default;

    float MinValue() const { return _minValue; }
    void SetMinValue(float v);
    float MaxValue() const { return _maxValue; }
    void SetMaxValue(float v);
    bool WholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool on);
    float Value() const { return _value; }
    // Clamped (and rounded for whole numbers); raises onValueChanged when it changes, except for a
    // change made by one of its own listeners. Values that are not finite are logged and ignored
    // (so for the bounds).
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0 at the minimum, 1 at the maximum.
    float NormalizedValue() const;
    void SetNormalizedValue(float n);
    SliderDirection Direction() const { return _direction; }
    void SetDirection(SliderDirection d);
    RectTransform* FillRect() const { return _fillRect.Get(); }
    void SetFillRect(RectTransform* r);
    RectTransform* HandleRect() const { return _handleRect.Get(); }
    void SetHandleRect(RectTransform* r);
    PersistentEvent<float>& OnValueChanged() { return _onValueChanged; }

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;

private:
    void Awake() override;
    void Set(float v, bool notify);
    bool Refused(float v) const;
    float ClampValue(float v) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& e);

    Ref<RectTransform> _fillRect;
    Ref<RectTransform> _handleRect;
    SliderDirection _direction = SliderDirection::LeftToRight;
    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    bool _wholeNumbers = false;
    float _value = 0.0f;
    PersistentEvent<float> _onValueChanged;
    bool _notifying = false;
};

} // namespace engine::ui
