// A clickable widget: a click while interactable raises onClick, whose calls come from content
// (editor-style events) and whose listeners code adds and removes at run time.
#pragma once

#include "engine/assets/PersistentEvent.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Button final : public Selectable, public IPointerClickHandler {
    QUORVEL_REFLECTED
public:
    Button() = default;

    PersistentEvent<>& OnClick() { return _onClick; }
    // What a click does, for code that presses the button itself.
    void Press();

    void OnPointerClick(PointerEventData& e) override;

private:
    PersistentEvent<> _onClick;
};

} // namespace engine::ui
