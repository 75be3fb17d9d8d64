// The chests of the chests screen: each holds coins or, in at most one chest, a closed store
// item; a tap spends a key and opens it. Chests are made from prefab templates each showing.
#pragma once

#include "audio/AudioEvent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "foundation/data/IntObject.h"

#include <functional>

namespace engine {
class Animator;
namespace ui {
class Image;
class Sprite;
class Text;
} // namespace ui
} // namespace engine
namespace Game::Scripts::Runtime {
namespace Items {
class Item;
}
namespace Saving {
class InventorySave;
class ItemsSave;
} // namespace Saving
} // namespace Game::Scripts::Runtime

namespace Game::LumoraStore::Chest {

class ChestItem : public engine::Behaviour {
public:
    std::function<void(ChestItem&)> onClicked;

    int32_t Cost() const { return _cost; }
    bool IsLocked() const { return _locked; }

    virtual engine::ui::Sprite* Sprite() const;
    virtual void Hide() = 0;
    virtual void Show() = 0;
    // Whether a chest of this template can be offered now.
    virtual bool IsAvailable() const = 0;
    virtual void Unlock();

    void InvokeOnClick();
    // Bound to the chest's button.
    void OnClick() { InvokeOnClick(); }

    static void RegisterFields(engine::TypeInfo& type);

protected:
    // The closed lid over the reward, lifted when the chest opens.
    void ShowLid(bool on);
    void Trigger(const engine::Ref<engine::Animator>& animator, const char* name);

    int32_t _cost = 0;
    engine::Ref<engine::ui::Sprite> _sprite;
    bool _locked = true;
    engine::Ref<engine::GameObject> _lid;
};

class ChestCurrencyItem : public ChestItem {
public:
    void Hide() override;
    void Show() override;
    bool IsAvailable() const override { return true; }
    void Unlock() override;

private:
    QUORVEL_REFLECTED
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::GameObject> _rootObject;
    engine::Ref<engine::ui::Text> _text;
    engine::Ref<quorvel::Runtime::IntObject> _currency;
    // Rings as the chest pays its coins.
    engine::Ref<quorvel::Runtime::Audio::AudioEvent> _coinSound;
};

class ChestStoreItem : public ChestItem {
public:
    // The item the previous item chest offered, so two showings in a row rarely offer the same.
    static Game::Scripts::Runtime::Items::Item* LastSelectedItem();

    void OnEnable() override;
    engine::ui::Sprite* Sprite() const override;
    void Hide() override;
    void Show() override;
    bool IsAvailable() const override;
    void Unlock() override;
    Game::Scripts::Runtime::Items::Item* Offered() const;

private:
    QUORVEL_REFLECTED
    Game::Scripts::Runtime::Items::Item* DrawClosedItem() const;
    // Draws the offer once per chest, on whichever comes first: enabling, its picture, showing.
    void EnsureOffer() const;

    engine::Ref<Game::Scripts::Runtime::Saving::ItemsSave> _itemsSave;
    engine::Ref<Game::Scripts::Runtime::Saving::InventorySave> _inventorySave;
    engine::Ref<engine::ui::Image> _preview;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::GameObject> _rootObject;
    mutable engine::Ref<Game::Scripts::Runtime::Items::Item> _item;
    mutable bool _drawn = false;
};

} // namespace Game::LumoraStore::Chest
