/*
 * Keeps an enabled group in the `_group` slot of the RectTransform on its own object. Awake adds
 * that RectTransform when it is missing, and OnEnable relies on this by using it unchecked.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void CanvasGroup::SetAlpha(float alpha) {
    _alpha = Mathf::Clamp01(alpha);
}

void CanvasGroup::Awake() {
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

void CanvasGroup::OnEnable() {
    GetComponent<RectTransform>()->_group = this;
}

void CanvasGroup::OnDisable() {
    // Clears the slot only while it still names this group, so another group that has taken it
    // since stays registered.
    if (RectTransform* rect = GetComponent<RectTransform>(); rect && rect->_group == this)
        rect->_group = nullptr;
}

} // namespace engine::ui

QUORVEL_TYPE_NAMED(engine::ui::CanvasGroup, "CanvasGroup") {
    type.Base<engine::Behaviour>()
        .Field<&engine::ui::CanvasGroup::_alpha>("_alpha")
        .Field<&engine::ui::CanvasGroup::_interactable>("_interactable")
        .Field<&engine::ui::CanvasGroup::_blocksRaycasts>("_blocksRaycasts")
        .Field<&engine::ui::CanvasGroup::_ignoreParentGroups>("_ignoreParentGroups");
}
