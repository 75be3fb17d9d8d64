// Anything the player can own and equip (weapons, skins). Stores, chests and save records know an
// item by its GUID; `opened` is the live ownership flag the items save fills on load.
#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Reflection.h"
#include "foundation/identity/IGUID.h"
#include "foundation/identity/SaveID.h"

#include <string>

namespace engine::ui {
class Sprite;
}

namespace Game::Scripts::Runtime::Items {

// What store cells and gift screens ask of anything with a picture.
class IIconProvider {
public:
    virtual ~IIconProvider() = default;
    virtual engine::ui::Sprite* GetIcon() const = 0;
};

class Item : public engine::Asset, public IIconProvider, public quorvel::Runtime::IGUID {
public:
    // Run-time ownership; never read from the asset file between runs.
    bool opened = false;

    engine::ui::Sprite* GetIcon() const override { return _icon.Get(); }
    std::string GetGUID() const override { return _saveId.ToString(); }
    engine::ui::Sprite* StoreLockedItem() const { return _storeLockedItem.Get(); }
    engine::ui::Sprite* StoreLockedHighlightedItem() const { return _storeLockedHighlightedItem.Get(); }

    // For code and tests that make items without content.
    void SetSaveID(quorvel::Runtime::SaveID id) { _saveId = std::move(id); }

protected:
    Item() = default;

private:
    QUORVEL_REFLECTED
    quorvel::Runtime::SaveID _saveId;
    engine::Ref<engine::ui::Sprite> _icon;
    engine::Ref<engine::ui::Sprite> _storeLockedItem;
    engine::Ref<engine::ui::Sprite> _storeLockedHighlightedItem;
};

} // namespace Game::Scripts::Runtime::Items
