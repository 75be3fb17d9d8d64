// Red-dot badges that tell the player something is affordable (the shop button, the rooms
// button), and the marker of an on-screen currency counter that flying coins aim at.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "foundation/data/IntObject.h"

namespace engine::ui {
class Image;
}
namespace Game::Scripts::Runtime::Store {
class StoreController;
class StorePageSettings;
} // namespace Game::Scripts::Runtime::Store

namespace Game::Scripts::Runtime::UI {

class BadgeCounter : public engine::Behaviour {
public:
    void UpdateState(int32_t value);
    bool Shown() const;
    void OnEnable() override;
    void OnDisable() override;

protected:
    virtual bool OnCurrencyChanged(int32_t value) = 0;

private:
    QUORVEL_REFLECTED
    engine::Ref<quorvel::Runtime::IntObject> _currency;
    engine::Ref<engine::ui::Image> _image;
};

class ShopBadgeCounter : public BadgeCounter {
protected:
    bool OnCurrencyChanged(int32_t coins) override;

private:
    QUORVEL_REFLECTED
    engine::Ref<Store::StorePageSettings> _storePageSettings;
    engine::Ref<Store::StoreController> _storeController;
    int32_t _startItemPrice = 300; // used when no store is open to ask
    int32_t _itemPriceStep = 100;
};

class CurrencyCounterIdentifier : public engine::Behaviour {
public:
    quorvel::Runtime::IntObject* Currency() const { return _currency.Get(); }

private:
    QUORVEL_REFLECTED
    engine::Ref<quorvel::Runtime::IntObject> _currency;
};

} // namespace Game::Scripts::Runtime::UI
