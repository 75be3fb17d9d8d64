// Rules that show or hide an element: by comparing an int data object with a target (a
// "max level" badge, an empty-wallet hint), by the level the player has reached, and the fitter
// that keeps an element inside the screen's safe area.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "foundation/data/IntObject.h"
#include "foundation/extensions/Optional.h"

#include <string>

namespace engine {
class GameObject;
namespace ui {
class CanvasGroup;
class RectTransform;
} // namespace ui
} // namespace engine

namespace quorvel::Runtime::UI {

class HideIfValue : public engine::Behaviour {
public:
    enum class Operation { Higher = 0, Lower = 1, Equals = 2, HigherEquals = 3, LowerEquals = 4 };
    enum class Mode { CanvasGroup = 0, SetActive = 1 };

    void OnValueChanged(int32_t value);
    // Text that is not a whole number is ignored.
    void OnValueChangedText(const std::string& text);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    QUORVEL_REFLECTED
    Operation _operation = Operation::LowerEquals;
    Mode _mode = Mode::CanvasGroup;
    int32_t _targetValue = 0;
    bool _invert = false;
    engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
    engine::Ref<engine::GameObject> _targetObject;
    quorvel::Extensions::Optional<engine::Ref<IntObject>> _value;
};

class ShowFromLevel : public engine::Behaviour {
public:
    void Awake() override;
    void OnEnable() override;

private:
    QUORVEL_REFLECTED
    engine::Ref<IntObject> _curentLevel;
    int32_t _fromLevel = 1;
    engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
};

class SafeAreaFitter : public engine::Behaviour {
public:
    void Fit();
    void Awake() override;

private:
    QUORVEL_REFLECTED
    engine::Ref<engine::ui::RectTransform> _target;
};

} // namespace quorvel::Runtime::UI
