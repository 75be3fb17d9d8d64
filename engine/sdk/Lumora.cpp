#include "engine/sdk/Lumora.h"

#include "engine/core/EngineLocal.h"
#include "engine/core/Log.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/ProgressionAnalytics.h"
#include "engine/sdk/SdkTicker.h"

namespace engine::sdk {

namespace {
struct PublisherState {
    bool hooked = false;
    bool starting = false;
    bool initialized = false;
    Event<> onInitialized;
};
EngineLocal<PublisherState> s_state;

void TickPublisher(float) {
    PublisherState& s = s_state.Get();
    if (!s.starting) return;
    s.starting = false;
    s.initialized = true;
    s.onInitialized.Invoke();
}

void Notice(std::string name, int level, const Params* data, Params extra = {}) {
    extra["level"] = int64_t{level};
    if (data)
        for (const auto& [k, v] : *data)
            extra[k] = v;
    AnalyticsLog::Write({"publisher", std::move(name), std::move(extra)});
}
} // namespace

void Lumora::Initialize() {
    PublisherState& s = s_state.Get();
    if (s.starting || s.initialized) return;
    HookFrames(s.hooked, &TickPublisher);
    s.starting = true;
    ProgressionAnalytics::Initialize();
    AdMediation::Get(); // the ad SDK starts loading its first video
}

bool Lumora::Initialized() {
    return s_state.Get().initialized;
}
Event<>& Lumora::OnInitialized() {
    return s_state.Get().onInitialized;
}

void Lumora::ShowRewardVideo(const std::string& placement) {
    if (!AdMediation::Get().ShowRewardedVideo(placement))
        Log::Info("Publisher SDK: no rewarded video to show for " + placement);
}

void Lumora::ShowInterstitialVideo(const std::string& placement) {
    if (!AdMediation::Get().ShowInterstitial(placement))
        Log::Info("Publisher SDK: no interstitial to show for " + placement);
}

void Lumora::NotifyLevelStart(int level, const Params* data) {
    Notice("level_start", level, data);
}

void Lumora::NotifyLevelCompleted(int level, bool completed, const Params* data) {
    Notice("level_completed", level, data, {{"completed", completed}});
}

} // namespace engine::sdk
