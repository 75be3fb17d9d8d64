/*
 * Keeps this component in the _mask slot of its object's RectTransform while enabled.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void RectMask2D::Awake() {
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

void RectMask2D::OnEnable() {
    GetComponent<RectTransform>()->_mask = this;
}

void RectMask2D::OnDisable() {
    // Another mask may have taken the slot since, so only this mask's own entry is cleared.
    if (RectTransform* rect = GetComponent<RectTransform>(); rect && rect->_mask == this)
        rect->_mask = nullptr;
}

} // namespace engine::ui

QUORVEL_TYPE_NAMED(engine::ui::RectMask2D, "RectMask2D") {
    type.Base<engine::Behaviour>();
}
