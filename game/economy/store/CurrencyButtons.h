// Buttons that grant a currency for a rewarded video: coins in the store, keys on the chests
// screen. A reward is saved at once, so closing the game right after keeps it.
#pragma once

#include "audio/AudioEvent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "foundation/data/IntObject.h"

#include <functional>
#include <string>

namespace engine::ui {
class Text;
}
namespace quorvel::Runtime::Saving {
class SaveSystem;
}
namespace Game::Integrations {
class RewardAdButton;
}
namespace Game::Scripts::Runtime::UI {
class KeysLabel;
}

namespace Game::Scripts::Runtime::Store {

class AddCurrencyButton : public engine::Behaviour {
public:
    void AddCurrency();
    void Awake() override;
    void OnEnable() override;

private:
    QUORVEL_REFLECTED
    int32_t _currencyAmount = 200;
    engine::Ref<engine::ui::Text> _text;
    engine::Ref<quorvel::Runtime::IntObject> _currency;
    engine::Ref<quorvel::Runtime::Saving::SaveSystem> _saveSystem;
    std::string _adsPlacements = "get_coins_shop";
    // Rings as the video's coins are paid.
    engine::Ref<quorvel::Runtime::Audio::AudioEvent> _coinSound;
    engine::Ref<Game::Integrations::RewardAdButton> _adButton;
};

class AddKeysButton : public engine::Behaviour {
public:
    using Action = std::function<void()>;

    void Init(Action action, int keys, engine::GameObject* declineButton);
    // The video was watched.
    void OnClicked();
    int KeysCount() const { return _keysCount; }

    void Awake() override;

private:
    QUORVEL_REFLECTED
    engine::Routine ShowDecline(engine::Ref<engine::GameObject> decline);

    engine::Ref<quorvel::Runtime::IntObject> _keysCurrency;
    float _noThanksDelay = 3.0f;
    engine::Ref<Game::Scripts::Runtime::UI::KeysLabel> _label;
    engine::Ref<quorvel::Runtime::Saving::SaveSystem> _saveSystem;
    Action _action;
    engine::RoutineHandle _decline;
    engine::Ref<Game::Integrations::RewardAdButton> _adButton;
    int _keysCount = 0;
};

} // namespace Game::Scripts::Runtime::Store
