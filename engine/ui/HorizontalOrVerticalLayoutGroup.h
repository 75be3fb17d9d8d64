// A row or a column of children with spacing. Children keep their own size unless the group
// controls it; force-expand hands out the spare room along the axis in equal slots (and, on
// the cross axis, stretches controlled children to the full height or width).
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    QUORVEL_REFLECTED
public:
    float Spacing() const { return _spacing; }
    void SetSpacing(float s) { _spacing = s; }
    bool ChildForceExpandWidth() const { return _childForceExpandWidth; }
    void SetChildForceExpandWidth(bool on) { _childForceExpandWidth = on; }
    bool ChildForceExpandHeight() const { return _childForceExpandHeight; }
    void SetChildForceExpandHeight(bool on) { _childForceExpandHeight = on; }
    bool ChildControlWidth() const { return _childControlWidth; }
    void SetChildControlWidth(bool on) { _childControlWidth = on; }
    bool ChildControlHeight() const { return _childControlHeight; }
    void SetChildControlHeight(bool on) { _childControlHeight = on; }
    bool ReverseArrangement() const { return _reverseArrangement; }
    void SetReverseArrangement(bool on) { _reverseArrangement = on; }

    void ArrangeChildren() override;
    Vector2 PreferredSize() const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(Axis axis) : _axis(axis) {}

private:
    Axis _axis;
    float _spacing = 0.0f;
    bool _childForceExpandWidth = true;
    bool _childForceExpandHeight = true;
    bool _childControlWidth = false;
    bool _childControlHeight = false;
    bool _reverseArrangement = false;
};

} // namespace engine::ui
