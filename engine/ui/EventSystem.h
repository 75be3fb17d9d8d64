// Turns the engine's pointer into UI events each frame: lays the canvases out, raycasts the
// pointer against their graphics from the top of the draw order down (skipping graphics that are
// not raycast targets or sit in a group that lets the pointer through), and delivers enter / exit,
// down / up / click and begin-drag / drag / end-drag to the handlers found up the hierarchy.
// One is live per scene set; the first enabled one is current.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/ui/PointerEventData.h"

#include <vector>

namespace engine::ui {

class Graphic;

class EventSystem final : public Behaviour {
    QUORVEL_REFLECTED
public:
    EventSystem() = default;

    // The live event system, or null.
    static EventSystem* Current();
    // Whether the pointer (the mouse, or the first touch) is over a UI raycast target this frame.
    static bool IsPointerOverUI();
    // Touches on the screen: the engine tracks one pointer, which counts while it is held.
    static int TouchCount();

    bool IsPointerOverGameObject() const { return !_pointer.hitGraphic.Empty(); }
    // Screen pixels the pointer must travel from the press before a drag begins.
    int PixelDragThreshold() const { return _pixelDragThreshold; }
    void SetPixelDragThreshold(int pixels) { _pixelDragThreshold = pixels; }
    const PointerEventData& Pointer() const { return _pointer; }

    // The topmost raycast target under a screen point, or null (layouts as of the last pass).
    static Graphic* Raycast(const Vector2& screenPoint);
    // One pass: layout, raycast and event delivery. The engine runs it at each frame start, right
    // after input is latched, so every Update of the frame sees where the pointer is over the UI.
    void Process();

private:
    void OnEnable() override;
    void OnDisable() override;

    void ProcessPress();
    void ProcessMove(GameObject* target);
    void ProcessDrag();
    void ProcessRelease();
    // Whether a handler left this event system alive and enabled.
    static bool StillHere(const Ref<EventSystem>& self);

    int _pixelDragThreshold = 10;
    PointerEventData _pointer;
    bool _pressed = false;
    bool _hasPosition = false;
    std::vector<Ref<GameObject>> _hovered, _nextHovered;
};

} // namespace engine::ui
