#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

namespace engine::ui {

void HorizontalOrVerticalLayoutGroup::ArrangeChildren() {
    int n = ActiveChildCount();
    if (n == 0) return;
    const int main = static_cast<int>(_axis), cross = 1 - main;
    const bool expand[2] = {_childForceExpandWidth, _childForceExpandHeight};
    const bool control[2] = {_childControlWidth, _childControlHeight};
    Vector2 inner = InnerSize();
    Vector2 align = AnchorFractions(ChildAlignment());

    // Along the axis each child gets a slot: its own size, or, when expanding, an equal share of
    // the room (a controlled child is sized to its slot).
    float share = (inner[main] - _spacing * static_cast<float>(n - 1)) / static_cast<float>(n);
    auto slotOf = [&](float own) {
        return expand[main] ? (control[main] ? share : std::max(own, share)) : own;
    };
    float used = _spacing * static_cast<float>(n - 1);
    ForEachChild([&](RectTransform& child, int) { used += slotOf(child.Size()[main]); });
    const float padStart[2] = {static_cast<float>(_padding.left), static_cast<float>(_padding.top)};
    const float start = padStart[main] + (inner[main] - used) * align[main];

    // One pass in child order; reversed, a child starts where the slots of the children after it
    // end, so the reversed column costs the same as the plain one.
    float before = 0; // slots and spacing of the children before this one
    ForEachChild([&](RectTransform& child, int) {
        Vector2 size = child.Size();
        float slot = slotOf(size[main]);
        if (control[main]) size[main] = slot;
        if (control[cross] && expand[cross]) size[cross] = inner[cross];
        float at = _reverseArrangement ? start + used - before - slot : start + before;
        Vector2 position;
        position[main] = at + (slot - size[main]) * align[main];
        position[cross] = padStart[cross] + (inner[cross] - size[cross]) * align[cross];
        Place(child, position, size);
        before += slot + _spacing;
    });
}

Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    const int main = static_cast<int>(_axis), cross = 1 - main;
    Vector2 size;
    int n = 0;
    ForEachChild([&](RectTransform& child, int) {
        size[main] += child.Size()[main];
        size[cross] = std::max(size[cross], child.Size()[cross]);
        ++n;
    });
    if (n > 1) size[main] += _spacing * static_cast<float>(n - 1);
    return {size.x + static_cast<float>(_padding.Horizontal()),
            size.y + static_cast<float>(_padding.Vertical())};
}

} // namespace engine::ui

QUORVEL_TYPE_NAMED(engine::ui::HorizontalOrVerticalLayoutGroup, "HorizontalOrVerticalLayoutGroup") {
    using G = engine::ui::HorizontalOrVerticalLayoutGroup;
    type.Base<engine::ui::LayoutGroup>()
        .Field<&G::_spacing>("_spacing")
        .Field<&G::_childForceExpandWidth>("_childForceExpandWidth")
        .Field<&G::_childForceExpandHeight>("_childForceExpandHeight")
        .Field<&G::_childControlWidth>("_childControlWidth")
        .Field<&G::_childControlHeight>("_childControlHeight")
        .Field<&G::_reverseArrangement>("_reverseArrangement");
}
