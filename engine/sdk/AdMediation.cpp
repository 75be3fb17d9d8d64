#include "engine/sdk/AdMediation.h"

#include "engine/core/EngineLocal.h"
#include "engine/core/Log.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/SdkTicker.h"

#include <cmath>

namespace engine::sdk {

namespace {
EngineLocal<AdMediation> s_mediation;

void TickMediation(float dt) {
    AdMediation::Get().Tick(dt);
}

float Seconds(float s) {
    return std::isfinite(s) && s > 0 ? s : 0.0f;
}
} // namespace

AdMediation& AdMediation::Get() {
    AdMediation& m = s_mediation.Get();
    HookFrames(m._hooked, &TickMediation);
    return m;
}

bool AdMediation::TryParseOutcome(const std::string& text, AdOutcome& out) {
    if (text == "reward")
        out = AdOutcome::Reward;
    else if (text == "close")
        out = AdOutcome::Close;
    else if (text == "unavailable")
        out = AdOutcome::Unavailable;
    else
        return false;
    return true;
}

void AdMediation::Configure(const AdMediationSettings& settings) {
    _settings = settings;
    _settings.videoSeconds = Seconds(settings.videoSeconds);
    _settings.loadSeconds = Seconds(settings.loadSeconds);
    if (_settings.outcome == AdOutcome::Unavailable) {
        _rewardedLoading = false;
        SetRewardedAvailable(false);
    } else if (!_rewardedAvailable && !_showing) {
        _rewardedLoading = true;
        _rewardedLoadLeft = _settings.loadSeconds;
    }
}

void AdMediation::LoadInterstitial() {
    if (_interstitialReady || _interstitialLoading || _settings.outcome == AdOutcome::Unavailable) return;
    _interstitialLoading = true;
    _interstitialLoadLeft = _settings.loadSeconds;
}

void AdMediation::LoadBanner(BannerPosition) {
    _bannerLoaded = true;
}
void AdMediation::DisplayBanner() {
    if (_bannerLoaded) _bannerDisplayed = true;
}
void AdMediation::HideBanner() {
    _bannerDisplayed = false;
}

bool AdMediation::ShowRewardedVideo(const std::string& placement) {
    if (_showing || !_rewardedAvailable) return false;
    _showing = true;
    _showingKind = AdKind::RewardedVideo;
    _showLeft = _settings.videoSeconds;
    _shown.push_back({AdKind::RewardedVideo, placement});
    SetRewardedAvailable(false);
    if (_settings.panel) AdOverlay::Open(AdKind::RewardedVideo, placement, _settings.videoSeconds);
    return true;
}

bool AdMediation::ShowInterstitial(const std::string& placement) {
    if (_showing || !_interstitialReady) return false;
    _showing = true;
    _showingKind = AdKind::Interstitial;
    _showLeft = _settings.videoSeconds;
    _interstitialReady = false;
    _shown.push_back({AdKind::Interstitial, placement});
    if (_settings.panel) AdOverlay::Open(AdKind::Interstitial, placement, _settings.videoSeconds);
    return true;
}

void AdMediation::FinishShowing(bool watchedToEnd) {
    if (!_showing) return;
    _showing = false;
    AdOverlay::Close();
    if (_showingKind == AdKind::RewardedVideo) {
        if (watchedToEnd) {
            _shown.back().rewarded = true;
            onRewardedVideoRewarded.Invoke(Placement{_shown.back().placement});
        }
        _rewardedLoading = _settings.outcome != AdOutcome::Unavailable;
        _rewardedLoadLeft = _settings.loadSeconds;
        onRewardedVideoClosed.Invoke();
    } else {
        onInterstitialClosed.Invoke();
    }
}

void AdMediation::Tick(float dt) {
    dt = Seconds(dt);
    if (_rewardedLoading && !_showing) {
        _rewardedLoadLeft -= dt;
        if (_rewardedLoadLeft <= 0) {
            _rewardedLoading = false;
            SetRewardedAvailable(true);
        }
    }
    if (_interstitialLoading) {
        _interstitialLoadLeft -= dt;
        if (_interstitialLoadLeft <= 0) {
            _interstitialLoading = false;
            _interstitialReady = true;
            onInterstitialReady.Invoke();
        }
    }
    // A person closes the panel; unattended, the video ends by itself as the settings say.
    if (_showing && !_settings.panel) {
        _showLeft -= dt;
        if (_showLeft <= 0) {
            if (_settings.outcome == AdOutcome::NeverCloses) {
                // The video is gone but its events never come.
                _showing = false;
                _rewardedLoading = true;
                _rewardedLoadLeft = _settings.loadSeconds;
                return;
            }
            FinishShowing(_settings.outcome == AdOutcome::Reward || _showingKind == AdKind::Interstitial);
        }
    }
}

void AdMediation::SetRewardedAvailable(bool available) {
    if (_rewardedAvailable == available) return;
    _rewardedAvailable = available;
    onRewardedVideoAvailabilityChanged.Invoke(available);
}

} // namespace engine::sdk
