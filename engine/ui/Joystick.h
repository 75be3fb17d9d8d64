// An on-screen stick. A press anywhere in the joystick's drag area (its own rectangle, hit through
// a raycast graphic on it) grabs the stick; dragging moves the knob inside the base circle and
// Direction() reads where it is: length up to 1, zero inside the dead zone. A fixed stick stays
// put; a floating one jumps its base to the press and goes back on release. Releasing the
// pointer, disabling the stick, losing focus or calling Release() centres it. A hidden stick
// draws neither base nor knob (a game steered some other way keeps it for its drag area).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventHandlers.h"

#include <cstdint>

namespace engine::ui {

class RectTransform;

enum class JoystickMode { Fixed = 0, Floating = 1 };
enum class JoystickAxis { Both = 0, Horizontal = 1, Vertical = 2 };

class Joystick final : public Behaviour,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IDragHandler,
                       public IInitializePotentialDragHandler {
    QUORVEL_REFLECTED
public:
    Joystick() = default;

    // Where the knob is over the base's radius: length 0 to 1, zero inside the dead zone.
    Vector2 Direction() const;
    float Horizontal() const { return Direction().x; }
    float Vertical() const { return Direction().y; }
    bool Held() const { return _held; }
    // Lets go as if the pointer went up: the knob centres and the direction reads zero.
    void Release();
    bool Shown() const { return _shown; }
    void SetShown(bool shown);

    // The base circle (the knob's parent); the joystick's own rectangle when unset.
    RectTransform* Background() const { return _background.Get(); }
    void SetBackground(RectTransform* r);
    RectTransform* Handle() const { return _handle.Get(); }
    void SetHandle(RectTransform* r);
    JoystickMode Mode() const { return _mode; }
    void SetMode(JoystickMode m) { _mode = m; }
    JoystickAxis Axis() const { return _axis; }
    void SetAxis(JoystickAxis a) { _axis = a; }
    // Share of the base's radius below which the stick reads centred (0 to 1).
    float DeadZone() const { return _deadZone; }
    void SetDeadZone(float share);
    // How far the knob travels, as a share of the base's radius.
    float HandleRange() const { return _handleRange; }
    void SetHandleRange(float share);

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;

private:
    void Awake() override;
    void OnAfterDeserialize() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    RectTransform* Base() const;
    void Follow(const Vector2& screenPoint);
    void PlaceKnob();
    void ApplyShown();

    Ref<RectTransform> _background;
    Ref<RectTransform> _handle;
    JoystickMode _mode = JoystickMode::Fixed;
    JoystickAxis _axis = JoystickAxis::Both;
    float _deadZone = 0.1f;
    float _handleRange = 1.0f;

    Vector2 _input;        // knob offset over the radius, length up to 1
    Vector2 _restPosition; // the base's anchored position before a floating press moved it
    bool _held = false;
    bool _shown = true;
    bool _moved = false; // a floating press moved the base
    uint64_t _movedFrame = 0;
};

} // namespace engine::ui
