// One cell of the store: the item's icon, the closed overlay with its lock picture, the
// "equipped" frame, the highlight the roulette moves over, and the unlock effect.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

#include <functional>

namespace engine {
class GameObject;
namespace ui {
class Image;
class RectTransform;
class Sprite;
} // namespace ui
} // namespace engine

namespace Game::Scripts::Runtime::Items {
class Item;
}

namespace Game::Scripts::Runtime::Store {

class StoreItemComponent : public engine::Behaviour {
public:
    using ClickAction = std::function<void(StoreItemComponent&)>;

    void Init(Items::Item* item, ClickAction onClick);
    void Select();
    void Deselect();
    void Unlock();
    void HighLight(float seconds);
    // Bound to the cell's button.
    void OnClickedInvoke();

    Items::Item* Item() const { return _item.Get(); }
    bool IsSelected() const { return _isSelected; }
    bool Highlighted() const;

private:
    QUORVEL_REFLECTED
    engine::Routine HideHighlightAfter(float seconds);
    static void Show(engine::GameObject* go, bool on);

    engine::Ref<engine::ui::Image> _itemImage;
    engine::Ref<engine::ui::Image> _lockImage;
    engine::Ref<engine::ui::RectTransform> _itemSelect;
    engine::Ref<engine::ui::RectTransform> _itemLocked;
    engine::Ref<engine::ui::Image> _highLighted;
    engine::Ref<engine::GameObject> _unlockEffect;
    engine::Ref<engine::ui::Sprite> _defaultLockedSprite;
    engine::Ref<engine::ui::Sprite> _defaultLockedHighlightSprite;
    engine::Ref<Items::Item> _item;
    ClickAction _onClick;
    bool _isSelected = false;
    engine::RoutineHandle _highlight;
};

} // namespace Game::Scripts::Runtime::Store
