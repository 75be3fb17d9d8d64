/*
 * Gives layout groups their link to the rectangle they arrange and the helpers for measuring and
 * placing children. Awake ensures the rectangle exists, OnEnable registers the group on it and
 * OnDisable withdraws it. Derived groups read InnerSize, compute positions from the top left and
 * hand them to Place.
 */
#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

// Dereferences without a check, so it relies on Awake having run.
RectTransform& LayoutGroup::Rect() const {
    return *GetComponent<RectTransform>();
}

int LayoutGroup::ActiveChildCount() const {
    int count = 0;
    ForEachChild([&](RectTransform&, int) { ++count; });
    return count;
}

void LayoutGroup::Awake() {
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

void LayoutGroup::OnEnable() {
    Rect()._layoutGroup = this;
}

void LayoutGroup::OnDisable() {
    // Clears the link only if it is still this group's, so another group registered since then
    // stays.
    if (RectTransform* rect = GetComponent<RectTransform>(); rect && rect->_layoutGroup == this)
        rect->_layoutGroup = nullptr;
}

// Takes the child's top left corner with y growing downwards. Both anchors sit at the parent's top
// left, so the size delta is the size itself. Position (10, 20), size (100, 50) and a centred
// pivot give the anchored position (60, -45).
void LayoutGroup::Place(RectTransform& child, const Vector2& position, const Vector2& size) {
    child._anchorMin = {0.0f, 1.0f};
    child._anchorMax = {0.0f, 1.0f};
    child._sizeDelta = size;
    child._anchoredPosition = {position.x + size.x * child._pivot.x,
                               -position.y - size.y * (1.0f - child._pivot.y)};
}

// Goes negative when the padding exceeds the rectangle.
Vector2 LayoutGroup::InnerSize() const {
    Vector2 size = Rect().Size();
    return {size.x - static_cast<float>(_padding.Horizontal()),
            size.y - static_cast<float>(_padding.Vertical())};
}

} // namespace engine::ui

QUORVEL_ENUM(engine::ui::TextAnchor, {{"UpperLeft", 0},
                                      {"UpperCenter", 1},
                                      {"UpperRight", 2},
                                      {"MiddleLeft", 3},
                                      {"MiddleCenter", 4},
                                      {"MiddleRight", 5},
                                      {"LowerLeft", 6},
                                      {"LowerCenter", 7},
                                      {"LowerRight", 8}});

QUORVEL_TYPE_NAMED(engine::ui::RectOffset, "RectOffset") {
    type.Field<&engine::ui::RectOffset::left>("left")
        .Field<&engine::ui::RectOffset::right>("right")
        .Field<&engine::ui::RectOffset::top>("top")
        .Field<&engine::ui::RectOffset::bottom>("bottom");
}

QUORVEL_TYPE_NAMED(engine::ui::LayoutGroup, "LayoutGroup") {
    type.Base<engine::Behaviour>()
        .Field<&engine::ui::LayoutGroup::_padding>("_padding")
        .Field<&engine::ui::LayoutGroup::_childAlignment>("_childAlignment");
}
