// The ad-mediation SDK, as a local stand-in with the real one's queries, commands and events.
// A desktop build has no ad network: videos "play" for a few seconds of real time and end as
// the settings say (headless runs, tests, the bot), or on a full-screen panel a person closes
// (a window). Every ad shown is recorded, so tests and tools can see what a phone would have shown.
#pragma once

#include "engine/core/Event.h"

#include <string>
#include <vector>

namespace engine::sdk {

// How a video ends when nobody is there to watch it.
enum class AdOutcome {
    Reward,      // watched to the end: rewarded, then closed
    Close,       // closed early: closed without the reward
    Unavailable, // no video is ever available
    NeverCloses, // the closed event never arrives (a broken network SDK)
};

enum class AdKind { Interstitial, RewardedVideo };
enum class BannerPosition { Bottom, Top };

struct AdMediationSettings {
    AdOutcome outcome = AdOutcome::Reward;
    float videoSeconds = 0.5f; // real seconds a video plays before it ends by itself
    float loadSeconds = 0.0f;  // real seconds from a load request to a ready ad
    bool panel = false;        // show a full-screen panel a person closes (windowed runs)
};

// The SDK's placement record handed with the reward.
struct Placement {
    std::string name;
    std::string rewardName = "Reward";
    int rewardAmount = 1;
};

struct ShownAd {
    AdKind kind;
    std::string placement;
    bool rewarded = false; // set when the reward was granted
};

class AdMediation {
public:
    // The stand-in of this engine run (a new engine starts from a fresh one).
    static AdMediation& Get();
    // Settings parsed from a command line word: "reward", "close", "unavailable".
    static bool TryParseOutcome(const std::string& text, AdOutcome& out);

    void Configure(const AdMediationSettings& settings);
    const AdMediationSettings& Settings() const { return _settings; }

    bool IsRewardedVideoAvailable() const { return _rewardedAvailable; }
    bool IsInterstitialReady() const { return _interstitialReady; }
    void LoadInterstitial();
    void LoadBanner(BannerPosition position);
    void DisplayBanner();
    void HideBanner();
    bool BannerLoaded() const { return _bannerLoaded; }
    bool BannerDisplayed() const { return _bannerDisplayed; }

    // What the publisher's SDK calls to play an ad. Refused (false) while another plays or when
    // none is ready.
    bool ShowRewardedVideo(const std::string& placement);
    bool ShowInterstitial(const std::string& placement);
    bool Showing() const { return _showing; }
    // Ends the ad on screen: watched to the end or closed early (the panel's buttons, tests).
    void FinishShowing(bool watchedToEnd);

    const std::vector<ShownAd>& Shown() const { return _shown; }

    Event<> onInterstitialReady;
    Event<> onInterstitialClosed;
    Event<bool> onRewardedVideoAvailabilityChanged;
    Event<const Placement&> onRewardedVideoRewarded;
    Event<> onRewardedVideoClosed;

    void Tick(float unscaledDelta);

private:
    void SetRewardedAvailable(bool available);

    AdMediationSettings _settings;
    bool _hooked = false;
    bool _rewardedAvailable = false;
    bool _interstitialReady = false;
    bool _interstitialLoading = false;
    bool _bannerLoaded = false, _bannerDisplayed = false;
    float _rewardedLoadLeft = 0, _interstitialLoadLeft = 0;
    bool _rewardedLoading = true; // a rewarded video loads from the start
    bool _showing = false;
    AdKind _showingKind = AdKind::Interstitial;
    float _showLeft = 0;
    std::vector<ShownAd> _shown;
};

} // namespace engine::sdk
