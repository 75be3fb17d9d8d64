// The game's one way to show ads: rewarded videos for rewards (with the handshake that pays
// only when the SDK reports the reward before the close), interstitials held back by level and
// by time since the last full-screen ad, and the banner.
#pragma once

#include "engine/core/Routine.h"
#include "game/integrations/IntegrationManager.h"

#include <functional>
#include <string>

namespace engine::sdk {
struct Placement;
}

namespace Game::Integrations {

class AdsManager : public IntegrationInstanceOf<AdsManager> {
public:
    using Action = std::function<void()>;

    static inline engine::Event<bool> rewardedVideoAvailabilityChanged;

    bool IsRewardedVideoReady() const;
    bool IsInterstitialReady() const;

    void ShowRewardedVideo(const std::string& placement, Action onSuccess);
    void TryToShowInterstitial(const std::string& placement);
    void TryShowWinInterstitial();
    void ShowInterstitial(const std::string& placement);
    void LoadBanner();
    void ShowBanner();
    void ToggleIntersAndBanners();
    void TryLoadInterstitial();
    void SetInterTimer();

    bool RewardedVideoInProgress() const { return static_cast<bool>(_rewardedVideoCallback); }
    bool IntersAndBannersShown() const { return _showIntersAndBanners; }
    bool BannerDisplayed() const { return _isBannerDisplayed; }

    void Init(IntegrationManager& root) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    QUORVEL_REFLECTED
    engine::Routine InterstitialCheck(std::string placement, int levelNumber);
    void OnInterstitialReady();
    void OnInterstitialClosed();
    void OnRewardedAvailabilityChanged(bool available);
    void OnRewardedVideoRewarded(const engine::sdk::Placement& placement);
    void OnRewardedVideoClosed();
    void ResetRewardedVideo();
    static float Now();

    quorvel::Runtime::VariableRef<int32_t> _minTimeBetweenInters{15};
    quorvel::Runtime::VariableRef<int32_t> _minLevelForInters{3};
    bool _isBannerLoaded = false;
    bool _isBannerDisplayed = false;
    float _lastInterTime = -2147483648.0f;
    Action _rewardedVideoCallback;
    bool _rewardedVideoFinished = false;
    bool _showIntersAndBanners = true;
    // A network SDK that never reports the close must not block every later reward.
    float _rewardedCloseTimeout = 90.0f; // real seconds
    double _rewardedRequestedAt = 0;
    engine::Ref<IntegrationManager> _root;
};

} // namespace Game::Integrations
