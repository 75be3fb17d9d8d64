// The publisher's SDK, as a local stand-in: it brings up the analytics and ad SDKs, shows
// rewarded and interstitial videos by placement (through the ad-mediation SDK, whose events
// tell the outcome), receives the level notices and says once when it is ready.
#pragma once

#include "engine/core/Event.h"
#include "engine/sdk/AnalyticsLog.h"

#include <string>

namespace engine::sdk {

class Lumora {
public:
    // Starts the SDK; OnInitialized follows at the next frame, once per engine run.
    static void Initialize();
    static bool Initialized();
    static Event<>& OnInitialized();

    static void ShowRewardVideo(const std::string& placement);
    static void ShowInterstitialVideo(const std::string& placement);

    static void NotifyLevelStart(int level, const Params* data = nullptr);
    static void NotifyLevelCompleted(int level, bool completed, const Params* data = nullptr);
};

} // namespace engine::sdk
