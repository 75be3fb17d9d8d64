// Base of the components that place their active children (grid, row, column): padding inside
// the rectangle and where the block of children sits in it. The canvas asks a group to arrange
// its children during layout, after its own rectangle is known and before the children's.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/math/Vector2.h"
#include "engine/ui/TextAnchor.h"

namespace engine::ui {

class RectTransform;

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int Horizontal() const { return left + right; }
    int Vertical() const { return top + bottom; }
};

class LayoutGroup : public Behaviour {
    QUORVEL_REFLECTED
public:
    RectOffset Padding() const { return _padding; }
    void SetPadding(const RectOffset& p) { _padding = p; }
    TextAnchor ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor a) { _childAlignment = a; }

    // Places the active children with a RectTransform, in sibling order.
    virtual void ArrangeChildren() = 0;
    // The size that holds every active child with the padding (what a ContentSizeFitter asks).
    virtual Vector2 PreferredSize() const = 0;

    RectTransform& Rect() const;
    // Active children with a RectTransform.
    int ActiveChildCount() const;

protected:
    LayoutGroup() = default;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Calls fn(child, index) for each active child with a RectTransform.
    template <typename F> void ForEachChild(F&& fn) const;
    // Puts a child's rectangle at `position` (from the top-left of this rectangle, y down) with
    // `size`, anchoring it to the top-left corner.
    static void Place(RectTransform& child, const Vector2& position, const Vector2& size);
    Vector2 InnerSize() const;

    RectOffset _padding;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;
};

} // namespace engine::ui

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

template <typename F> void engine::ui::LayoutGroup::ForEachChild(F&& fn) const {
    const Transform& t = transform();
    int index = 0;
    for (size_t i = 0; i < t.ChildCount(); ++i) {
        GameObject& child = t.GetChild(i).gameObject();
        if (!child.ActiveSelf()) continue;
        if (RectTransform* rect = child.GetComponent<RectTransform>()) fn(*rect, index++);
    }
}
