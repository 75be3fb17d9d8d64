// Knows whether the pointer is over an element and pressing it, and calls OnPress every frame
// while both hold (a hold-to-fire button, the hammer press of the rooms).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/ui/EventHandlers.h"

namespace quorvel::Runtime::UI {

class PointerEventsReceiver : public engine::Behaviour,
                              public engine::ui::IPointerEnterHandler,
                              public engine::ui::IPointerExitHandler,
                              public engine::ui::IPointerDownHandler,
                              public engine::ui::IPointerUpHandler {
public:
    bool pointerOver = false;
    bool pointerPressing = false;

    void OnPointerEnter(engine::ui::PointerEventData& e) override;
    void OnPointerExit(engine::ui::PointerEventData& e) override;
    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;
    void Update() override;

protected:
    virtual void OnPressDown(engine::ui::PointerEventData&) {}
    virtual void OnPressUp(engine::ui::PointerEventData&) {}
    virtual void OnPress() {}
};

} // namespace quorvel::Runtime::UI
