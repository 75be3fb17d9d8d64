/*
 * Turns the preferred size of the layout group on the same object into the RectTransform's size
 * delta. While enabled, the fitter sits in that rectangle's `_fitter` slot.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void ContentSizeFitter::Awake() {
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

void ContentSizeFitter::OnEnable() {
    GetComponent<RectTransform>()->_fitter = this;
}

void ContentSizeFitter::OnDisable() {
    if (RectTransform* rect = GetComponent<RectTransform>(); rect && rect->_fitter == this)
        rect->_fitter = nullptr;
}

void ContentSizeFitter::Fit() {
    RectTransform& rect = *GetComponent<RectTransform>();
    LayoutGroup* group = rect._layoutGroup;
    if (!group) return;
    Vector2 preferred = group->PreferredSize();
    RectTransform* parent = rect.ParentRect();
    // With no parent the anchors span nothing, so the delta becomes the whole preferred size.
    Vector2 parentSize = parent ? parent->GetRect().Size() : Vector2();
    const FitMode fits[2] = {_horizontalFit, _verticalFit};
    // The delta is what the rectangle adds to its anchored share of the parent, so that share is
    // subtracted: preferred 300 in a parent of 400 with anchors 0.25 and 0.75 gives 300 - 200 =
    // 100. An unconstrained axis keeps its delta.
    for (int axis = 0; axis < 2; ++axis)
        if (fits[axis] == FitMode::PreferredSize)
            rect._sizeDelta[axis] =
                preferred[axis] - parentSize[axis] * (rect._anchorMax[axis] - rect._anchorMin[axis]);
}

} // namespace engine::ui

QUORVEL_ENUM(engine::ui::FitMode, {{"Unconstrained", 0}, {"PreferredSize", 1}});

QUORVEL_TYPE_NAMED(engine::ui::ContentSizeFitter, "ContentSizeFitter") {
    type.Base<engine::Behaviour>()
        .Field<&engine::ui::ContentSizeFitter::_horizontalFit>("_horizontalFit")
        .Field<&engine::ui::ContentSizeFitter::_verticalFit>("_verticalFit");
}
