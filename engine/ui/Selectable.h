// Base of the widgets the pointer operates: an interactable switch (also off when a canvas group
// above is not interactable) and a colour tint of a target graphic that follows the pointer
// state (normal, highlighted while hovered, pressed, disabled).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/math/Color.h"
#include "engine/ui/EventHandlers.h"

namespace engine::ui {

class Graphic;

enum class Transition { None = 0, ColorTint = 1 };

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor = Color(0.96f, 0.96f, 0.96f, 1.0f);
    Color pressedColor = Color(0.78f, 0.78f, 0.78f, 1.0f);
    Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);
    float colorMultiplier = 1.0f;
};

enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Disabled = 3 };

class Selectable : public Behaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
    QUORVEL_REFLECTED
public:
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on);
    // Interactable itself and under canvas groups that allow interaction.
    bool IsInteractable() const;
    Graphic* TargetGraphic() const { return _targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* g);
    Transition GetTransition() const { return _transition; }
    void SetTransition(Transition t) { _transition = t; }
    const ColorBlock& Colors() const { return _colors; }
    void SetColors(const ColorBlock& c) { _colors = c; }

    SelectionState CurrentState() const;

    // Raised as any button or toggle takes a pointer click, before it acts on it (which may
    // destroy it): what every click shares, such as its sound, hangs here rather than on each
    // widget. A press made by code is no click.
    static Event<Selectable&>& clicked();

    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

protected:
    Selectable() = default;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Follows group changes (a canvas group turning interaction off) into the tint.
    void Update() override;
    void ApplyTransition();

private:
    bool _interactable = true;
    Transition _transition = Transition::ColorTint;
    ColorBlock _colors;
    Ref<Graphic> _targetGraphic;

    bool _hovered = false;
    bool _pressed = false;
    SelectionState _shownState = SelectionState::Normal;
    bool _shown = false;
};

} // namespace engine::ui
