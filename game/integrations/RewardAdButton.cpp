/*
 * Ties a UI button to rewarded videos. The availability event drives the look through UpdateState,
 * and a press sends the placement to the ads manager with a callback that later runs the stored
 * action. Code must call SetRewardAdCallback before the video pays, or the default action throws.
 */
#include "game/integrations/RewardAdButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/integrations/AdsManager.h"

#include <stdexcept>

namespace Game::Integrations {

RewardAdButton::RewardAdButton()
    : _onAdSuccess([] {
          // Runs only when a video pays; the ads manager catches it in its close handler and logs
          // it as an error.
          throw std::logic_error(
              "Ad invoked with default onSuccess action, before using button set data with "
              "SetRewardAdCallback method.");
      }) {}

void RewardAdButton::SetRewardAdCallback(const std::string& placement, Action onSuccess) {
    _placement = placement;
    _onAdSuccess = std::move(onSuccess);
}

// The token identifies this listener, so OnDestroy can remove it and leave the button's other
// listeners alone.
void RewardAdButton::Awake() {
    _button = GetComponent<engine::ui::Button>();
    if (engine::ui::Button* button = _button.Get())
        _pressToken = button->OnClick().listeners.Add([this] { OnPress(); });
}

void RewardAdButton::OnDestroy() {
    if (engine::ui::Button* button = _button.Get()) button->OnClick().listeners.Remove(_pressToken);
}

// The event only reports changes, so the current state is read once here as well. With no ads
// manager yet, the button starts in its loading look.
void RewardAdButton::OnEnable() {
    AdsManager::rewardedVideoAvailabilityChanged.Add(this, &RewardAdButton::UpdateState);
    AdsManager* ads = AdsManager::instance.Get();
    UpdateState(ads && ads->IsRewardedVideoReady());
}

void RewardAdButton::OnDisable() {
    AdsManager::rewardedVideoAvailabilityChanged.Remove(this, &RewardAdButton::UpdateState);
}

void RewardAdButton::UpdateState(bool ready) {
    if (engine::ui::Button* button = _button.Get()) button->SetInteractable(ready);
    if (engine::GameObject* circle = _loadingCircle.Get()) circle->SetActive(!ready);
    if (engine::GameObject* icon = _videoIcon.Get()) icon->SetActive(ready);
    if (engine::GameObject* gloss = _gloss.Get()) gloss->SetActive(ready);
}

void RewardAdButton::Update() {
    engine::GameObject* circle = _loadingCircle.Get();
    if (!circle || !circle->ActiveInHierarchy()) return;
    circle->transform().Rotate({0, 0, 1}, _loadingRotationSpeed * engine::Time::DeltaTime());
}

// The placement is read at the press. The button may be destroyed while the video plays, so the
// callback looks it up again and gives no reward if it is gone.
void RewardAdButton::OnPress() {
    AdsManager* ads = AdsManager::instance.Get();
    if (!ads) return;
    engine::Ref<RewardAdButton> self(this);
    // The reward is the action set when the video pays, not when it was asked for.
    ads->ShowRewardedVideo(_placement, [self] {
        if (RewardAdButton* button = self.Get()) button->_onAdSuccess();
    });
}

} // namespace Game::Integrations

namespace GI = Game::Integrations;

QUORVEL_TYPE_NAMED(GI::RewardAdButton, "RewardAdButton") {
    type.Base<engine::Behaviour>()
        .Field<&GI::RewardAdButton::_loadingCircle>("_loadingCircle")
        .Field<&GI::RewardAdButton::_videoIcon>("_videoIcon")
        .Field<&GI::RewardAdButton::_loadingRotationSpeed>("_loadingRotationSpeed")
        .Field<&GI::RewardAdButton::_gloss>("_gloss");
}
