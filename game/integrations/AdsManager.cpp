/*
 * Wraps the ad SDKs behind ready checks and shared timers. A rewarded request runs from
 * ShowRewardedVideo, which stores the action, through the SDK's reward event, which only sets a
 * flag, to the close event, which runs the action. An interstitial runs from TryToShowInterstitial
 * through the level and time checks to ShowInterstitial. Both paths meet in _lastInterTime, which
 * restarts when either kind of ad ends. The SDK events reach this object only between OnEnable and
 * OnDisable, so both paths need it enabled.
 */
#include "game/integrations/AdsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/Lumora.h"
#include "foundation/data/ValueText.h"

#include <exception>

namespace Game::Integrations {

using engine::sdk::AdMediation;
using engine::sdk::Lumora;

// The clock for interstitial spacing. _lastInterTime starts near minus two billion, so the first
// elapsed time is huge and passes the check even a few seconds after launch.
float AdsManager::Now() {
    return static_cast<float>(engine::Time::TimeSinceStart());
}

bool AdsManager::IsRewardedVideoReady() const {
    return AdMediation::Get().IsRewardedVideoAvailable();
}
bool AdsManager::IsInterstitialReady() const {
    return AdMediation::Get().IsInterstitialReady();
}

// Keeps the manager for its level number. Without it the level counts as 0, which is under the
// default minimum of 3, so interstitials stay held back.
void AdsManager::Init(IntegrationManager& root) {
    Claim();
    _root = &root;
}

void AdsManager::OnEnable() {
    AdMediation& sdk = AdMediation::Get();
    sdk.onInterstitialReady.Add(this, &AdsManager::OnInterstitialReady);
    sdk.onInterstitialClosed.Add(this, &AdsManager::OnInterstitialClosed);
    sdk.onRewardedVideoAvailabilityChanged.Add(this, &AdsManager::OnRewardedAvailabilityChanged);
    sdk.onRewardedVideoRewarded.Add(this, &AdsManager::OnRewardedVideoRewarded);
    sdk.onRewardedVideoClosed.Add(this, &AdsManager::OnRewardedVideoClosed);
}

void AdsManager::OnDisable() {
    AdMediation& sdk = AdMediation::Get();
    sdk.onInterstitialReady.Remove(this, &AdsManager::OnInterstitialReady);
    sdk.onInterstitialClosed.Remove(this, &AdsManager::OnInterstitialClosed);
    sdk.onRewardedVideoAvailabilityChanged.Remove(this, &AdsManager::OnRewardedAvailabilityChanged);
    sdk.onRewardedVideoRewarded.Remove(this, &AdsManager::OnRewardedVideoRewarded);
    sdk.onRewardedVideoClosed.Remove(this, &AdsManager::OnRewardedVideoClosed);
}

// Gives up on a request whose close event is overdue, dropping its action without running it. With
// the default of 90, a request made at second 100 is dropped on the first frame after second 190.
void AdsManager::Update() {
    if (_rewardedVideoCallback &&
        engine::Time::RealtimeSinceStartup() - _rewardedRequestedAt > _rewardedCloseTimeout) {
        engine::Log::Warning("Rewarded video closed event never arrived; request reseted.", this);
        ResetRewardedVideo();
    }
}

// Turns the request away, without running onSuccess, when no video is ready or another request is
// still open; callers get no other sign than the log.
void AdsManager::ShowRewardedVideo(const std::string& placement, Action onSuccess) {
    if (!IsRewardedVideoReady()) {
        IntegrationManager::Log("Rewarded video is not ready yet!");
        return;
    }
    if (_rewardedVideoCallback) {
        IntegrationManager::Log("Rewarded video is already requested");
        return;
    }
    // An empty action still counts as a request in progress.
    _rewardedVideoCallback = onSuccess ? std::move(onSuccess) : Action([] {});
    // A flag left over from an earlier video would pay for this one even if it were closed early.
    // All request state is set before the SDK call, so an event raised during that call finds it
    // complete.
    _rewardedVideoFinished = false;
    _rewardedRequestedAt = engine::Time::RealtimeSinceStartup();
    Lumora::ShowRewardVideo(placement);
}

// The level is read here, at the moment of asking, and handed to the check as a plain number.
void AdsManager::TryToShowInterstitial(const std::string& placement) {
    const int level = _root.Get() ? _root.Get()->LevelNumber() : 0;
    StartRoutine(InterstitialCheck(placement, level));
}

// Takes the placement by value because a coroutine keeps its own copy of its parameters, while a
// reference could outlive the caller's string.
engine::Routine AdsManager::InterstitialCheck(std::string placement, int levelNumber) {
    const float elapsed = Now() - _lastInterTime;
    IntegrationManager::Log("Trying to show inter. Time passed: " + quorvel::Runtime::ToText(elapsed));
    // Both limits are inclusive: with the defaults, level 2 is refused and level 3 passes, then
    // 14.9 seconds is refused and 15 passes.
    if (levelNumber < _minLevelForInters.Value()) {
        IntegrationManager::Log("Level is to low for inter");
    } else if (elapsed < static_cast<float>(_minTimeBetweenInters.Value())) {
        IntegrationManager::Log("Not enough time passed for inter");
    } else {
        IntegrationManager::Log("Showing inter");
        ShowInterstitial(placement);
    }
    // Nothing is awaited, so this statement is what makes the function a coroutine that
    // StartRoutine can take.
    co_return;
}

void AdsManager::TryShowWinInterstitial() {
    TryToShowInterstitial("af_level_win");
}

// Skips the level and time checks, so a direct call is held back only by the on/off switch and by
// readiness.
void AdsManager::ShowInterstitial(const std::string& placement) {
    if (!_showIntersAndBanners) return;
    if (IsInterstitialReady())
        Lumora::ShowInterstitialVideo(placement);
    else
        IntegrationManager::Log("Interstitial is not ready yet!");
}

// The wait is counted from the close rather than the show, so time spent watching the ad does not
// use it up. The next interstitial is requested right away.
void AdsManager::OnInterstitialClosed() {
    IntegrationManager::Log("Inter closed");
    _lastInterTime = Now();
    AdMediation::Get().LoadInterstitial();
}

void AdsManager::OnInterstitialReady() {
    IntegrationManager::Log("Inter ready");
}

void AdsManager::TryLoadInterstitial() {
    if (!IsInterstitialReady()) AdMediation::Get().LoadInterstitial();
}

// Restarts the wait as if an ad had just closed.
void AdsManager::SetInterTimer() {
    _lastInterTime = Now();
}

void AdsManager::OnRewardedVideoRewarded(const engine::sdk::Placement&) {
    _rewardedVideoFinished = true;
}

// Copies the action out before the reset clears it. A close without a reward, or one that comes
// after the timeout has dropped the request, leaves the copy empty and pays nothing.
void AdsManager::OnRewardedVideoClosed() {
    Action callback = _rewardedVideoFinished ? _rewardedVideoCallback : Action();
    ResetRewardedVideo();
    // The handshake is over before the reward runs, so a reward that asks for another video
    // (or throws) never leaves a request hanging.
    if (callback) {
        try {
            callback();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("Exception in AdsManager.RewardedVideoClosed on '") +
                                   gameObject().Name() + "': " + e.what(),
                               this);
        }
    }
}

// Ends the request for both the close and the timeout. Restarting the timer keeps an interstitial
// from following straight after a rewarded video.
void AdsManager::ResetRewardedVideo() {
    _rewardedVideoFinished = false;
    _rewardedVideoCallback = nullptr;
    IntegrationManager::Log("Rewarded video callback reseted.");
    _lastInterTime = Now();
}

// Passes the SDK event on through a static event, so buttons can listen before any ads manager
// exists.
void AdsManager::OnRewardedAvailabilityChanged(bool available) {
    rewardedVideoAvailabilityChanged.Invoke(available);
}

void AdsManager::LoadBanner() {
    AdMediation::Get().LoadBanner(engine::sdk::BannerPosition::Bottom);
    _isBannerLoaded = true;
}

void AdsManager::ShowBanner() {
    if (!_showIntersAndBanners) return;
    if (!_isBannerLoaded) LoadBanner();
    if (!_isBannerDisplayed) {
        AdMediation::Get().DisplayBanner();
        _isBannerDisplayed = true;
    }
}

// Switching off hides the banner but keeps it marked as loaded, so switching on again displays it
// without another load. Switching on displays the banner even if ShowBanner was never called.
void AdsManager::ToggleIntersAndBanners() {
    const bool wasOn = _showIntersAndBanners;
    _showIntersAndBanners = !_showIntersAndBanners;
    if (wasOn) {
        AdMediation::Get().HideBanner();
        _isBannerDisplayed = false;
    } else {
        if (!_isBannerLoaded) LoadBanner();
        AdMediation::Get().DisplayBanner();
        _isBannerDisplayed = true;
    }
}

} // namespace Game::Integrations

namespace GI = Game::Integrations;

// Registers the tuning values and the methods that take no arguments; timers, the pending action
// and the banner flags are running state and stay out.
QUORVEL_TYPE_NAMED(GI::AdsManager, "AdsManager") {
    type.Base<GI::IntegrationInstance>()
        .Field<&GI::AdsManager::_minTimeBetweenInters>("_minTimeBetweenInters")
        .Field<&GI::AdsManager::_minLevelForInters>("_minLevelForInters")
        .Field<&GI::AdsManager::_showIntersAndBanners>("_showIntersAndBanners")
        .Field<&GI::AdsManager::_rewardedCloseTimeout>("_rewardedCloseTimeout")
        .Method<&GI::AdsManager::TryShowWinInterstitial>("TryShowWinInterstitial")
        .Method<&GI::AdsManager::ShowBanner>("ShowBanner")
        .Method<&GI::AdsManager::LoadBanner>("LoadBanner")
        .Method<&GI::AdsManager::ToggleIntersAndBanners>("ToggleIntersAndBanners")
        .Method<&GI::AdsManager::TryLoadInterstitial>("TryLoadInterstitial")
        .Method<&GI::AdsManager::SetInterTimer>("SetInterTimer");
}
