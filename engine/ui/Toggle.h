// An on/off widget: a click flips it, its graphic (the check mark) shows while it is on, and
// onValueChanged reports every change of the value.
#pragma once

#include "engine/assets/PersistentEvent.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Toggle final : public Selectable, public IPointerClickHandler {
    QUORVEL_REFLECTED
public:
    Toggle() = default;

    bool IsOn() const { return _isOn; }
    // Raises onValueChanged when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    Graphic* CheckGraphic() const { return _graphic.Get(); }
    void SetCheckGraphic(Graphic* g);
    PersistentEvent<bool>& OnValueChanged() { return _onValueChanged; }

    void OnPointerClick(PointerEventData& e) override;

private:
    void Awake() override;
    void ShowValue();

    bool _isOn = true;
    Ref<Graphic> _graphic;
    PersistentEvent<bool> _onValueChanged;
    bool _notifying = false;
};

} // namespace engine::ui
