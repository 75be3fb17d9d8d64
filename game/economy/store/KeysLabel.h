// The row of key icons (three slots on the chests screen and the level's interface): lit for
// every key the player holds.
#pragma once

#include "foundation/data/IntObject.h"
#include "foundation/data/ValueObserverBase.h"

#include <vector>

namespace engine::ui {
class Image;
}
namespace quorvel::Runtime::UI {
class UITweener;
}

namespace Game::Scripts::Runtime::UI {

class Key : public engine::Behaviour {
public:
    void SetActive(bool on);
    bool IsActive() const;

private:
    QUORVEL_REFLECTED
    engine::Ref<engine::ui::Image> _keyEnabled;
};

class KeysLabel : public quorvel::Runtime::ValueObserverBase<int32_t> {
public:
    void UpdateValue(int32_t value);
    void OnEnable() override;
    void OnDisable() override;

private:
    QUORVEL_REFLECTED
    engine::Ref<quorvel::Runtime::IntObject> _value;
    std::vector<engine::Ref<Key>> _keys;
    bool _disableKeysCompletely = false;
    bool _showOnlyOnUpdate = false;
    engine::Ref<quorvel::Runtime::UI::UITweener> _fadeInOutTweener;
    engine::Ref<quorvel::Runtime::UI::UITweener> _fadeInTweener;
};

} // namespace Game::Scripts::Runtime::UI
