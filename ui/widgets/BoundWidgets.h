// Small widgets bound to a data object: a graphic coloured by a colour object, and a toggle that
// mirrors a bool object (and writes it back when the player flips it).
#pragma once

#include "foundation/data/BoolObject.h"
#include "foundation/data/ColorObject.h"
#include "foundation/data/ValueObserverBase.h"

namespace engine {
class GameObject;
namespace ui {
class Graphic;
class Toggle;
} // namespace ui
} // namespace engine

namespace quorvel::Runtime::UI {

class ColorChanger : public ValueObserverBase<engine::Color> {
public:
    void UpdateValue(const engine::Color& color);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    QUORVEL_REFLECTED
    engine::Ref<engine::ui::Graphic> _graphic;
    engine::Ref<ColorObject> _source;
};

class ToggleLabel : public ValueObserverBase<bool> {
public:
    // From the data object: sets the toggle.
    void UpdateValue(bool value);
    // From the toggle (content wires its change here): writes the data object.
    void UpdateSource(bool value);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    QUORVEL_REFLECTED
    void Shown(bool value);

    engine::Ref<BoolObject> _source;
    engine::Ref<engine::GameObject> _invertedObject;
    engine::Ref<engine::ui::Toggle> _toggle;
};

} // namespace quorvel::Runtime::UI
