/*
 * Pays out coins or keys when a rewarded video reports back, then saves. Both buttons register a
 * callback with the RewardAdButton on their own object in Awake, and that callback leads to the
 * method that raises the currency. The keys button must also be given its offer through Init,
 * which sets the key count, the label, the ad placement and the moment the decline button appears.
 */
#include "game/economy/store/CurrencyButtons.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/economy/store/KeysLabel.h"
#include "game/integrations/AdsManager.h"
#include "game/integrations/RewardAdButton.h"
#include "saving/SaveSystem.h"

namespace Game::Scripts::Runtime::Store {

namespace {
// The button's own save system wins; the shared instance is the fallback.
void Save(const engine::Ref<quorvel::Runtime::Saving::SaveSystem>& system) {
    // A reward must survive the game closing right after it: save even without a system set.
    quorvel::Runtime::Saving::SaveSystem* saves =
        system.Get() ? system.Get() : quorvel::Runtime::Saving::SaveSystem::Instance();
    if (saves) saves->TrySaveAll();
}
} // namespace

void AddCurrencyButton::Awake() {
    _adButton = GetComponent<Game::Integrations::RewardAdButton>();
    engine::Ref<AddCurrencyButton> self(this);
    if (auto* ad = _adButton.Get())
        ad->SetRewardAdCallback(_adsPlacements, [self] {
            if (AddCurrencyButton* b = self.Get()) b->AddCurrency();
        });
}

void AddCurrencyButton::OnEnable() {
    if (engine::ui::Text* t = _text.Get()) t->SetText("+" + std::to_string(_currencyAmount));
}

// The amount is added before saving so that the save includes it. The sound is skipped for an
// amount of zero or less.
void AddCurrencyButton::AddCurrency() {
    if (auto* coins = _currency.Get()) coins->SetValue(coins->Value() + _currencyAmount);
    if (auto* sound = _coinSound.Get(); sound && _currencyAmount > 0) sound->Invoke();
    Save(_saveSystem);
}

// The placement registered here is a placeholder until Init knows the number of keys.
void AddKeysButton::Awake() {
    _adButton = GetComponent<Game::Integrations::RewardAdButton>();
    engine::Ref<AddKeysButton> self(this);
    if (auto* ad = _adButton.Get())
        ad->SetRewardAdCallback("keys_NULL", [self] {
            if (AddKeysButton* b = self.Get()) b->OnClicked();
        });
}

// Expects Awake to have run, since the placement is updated through _adButton: an offer of 3 keys
// becomes "keys_3". May be called again for a new offer.
void AddKeysButton::Init(Action action, int keys, engine::GameObject* declineButton) {
    _action = std::move(action);
    _keysCount = keys;
    if (auto* label = _label.Get()) label->UpdateValue(keys);
    if (auto* ad = _adButton.Get()) ad->UpdatePlacement("keys_" + std::to_string(keys));
    // A timer left from an earlier Init would otherwise reveal the decline button too soon.
    StopRoutine(_decline);
    auto* ads = Game::Integrations::AdsManager::instance.Get();
    const bool ready = ads && ads->IsRewardedVideoReady();
    if (!declineButton) return;
    // Without a video to watch, the player may decline at once.
    if (!ready || !gameObject().ActiveInHierarchy()) {
        declineButton->SetActive(true);
        return;
    }
    declineButton->SetActive(false);
    _decline = StartRoutine(ShowDecline(declineButton));
}

// Holds the button as a Ref because it may be destroyed during the wait.
engine::Routine AddKeysButton::ShowDecline(engine::Ref<engine::GameObject> decline) {
    co_await engine::WaitForSeconds(_noThanksDelay);
    if (engine::GameObject* d = decline.Get()) d->SetActive(true);
}

// The action runs before the keys are added, so it still sees the old count. Saving comes last and
// takes in the changes of both.
void AddKeysButton::OnClicked() {
    if (_action) _action();
    if (auto* keys = _keysCurrency.Get()) keys->SetValue(keys->Value() + _keysCount);
    gameObject().SetActive(false);
    Save(_saveSystem);
}

} // namespace Game::Scripts::Runtime::Store

namespace St = Game::Scripts::Runtime::Store;

QUORVEL_TYPE_NAMED(St::AddCurrencyButton, "AddCurrencyButton") {
    type.Base<engine::Behaviour>()
        .Field<&St::AddCurrencyButton::_currencyAmount>("_currencyAmount")
        .Field<&St::AddCurrencyButton::_text>("_text")
        .Field<&St::AddCurrencyButton::_currency>("_currency")
        .Field<&St::AddCurrencyButton::_saveSystem>("_saveSystem")
        .Field<&St::AddCurrencyButton::_adsPlacements>("_adsPlacements")
        .Field<&St::AddCurrencyButton::_coinSound>("_coinSound")
        .Method<&St::AddCurrencyButton::AddCurrency>("AddCurrency");
}
QUORVEL_TYPE_NAMED(St::AddKeysButton, "AddKeysButton") {
    type.Base<engine::Behaviour>()
        .Field<&St::AddKeysButton::_keysCurrency>("_keysCurrency")
        .Field<&St::AddKeysButton::_noThanksDelay>("_noThanksDelay")
        .Field<&St::AddKeysButton::_label>("_label")
        .Field<&St::AddKeysButton::_saveSystem>("_saveSystem");
}
