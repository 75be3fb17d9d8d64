// The button of every rewarded-video offer: interactable while a video is available (a spinning
// loading circle otherwise), and on press asks the ads manager for a video under its placement,
// running the screen's reward when the video pays.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"

#include <functional>
#include <string>

namespace Game::Integrations {

class RewardAdButton : public engine::Behaviour {
public:
    static constexpr const char* DEFAULT_PLACEMENT_NAME = "NULL_PLACEMENT";
    using Action = std::function<void()>;

    RewardAdButton();

    void SetRewardAdCallback(const std::string& placement, Action onSuccess);
    void UpdatePlacement(const std::string& placement) { _placement = placement; }
    void UpdateState(bool rewardAdState);
    const std::string& PlacementName() const { return _placement; }
    engine::ui::Button* GetButton() const { return _button.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    QUORVEL_REFLECTED
    void OnPress();

    engine::Ref<engine::GameObject> _loadingCircle;
    engine::Ref<engine::GameObject> _videoIcon;
    float _loadingRotationSpeed = 60.0f;
    engine::Ref<engine::GameObject> _gloss;
    std::string _placement = DEFAULT_PLACEMENT_NAME;
    Action _onAdSuccess;
    engine::Ref<engine::ui::Button> _button;
    uint64_t _pressToken = 0;
};

} // namespace Game::Integrations
