#include "game/integrations/AnalyticsManager.h"

#include "engine/sdk/EventAnalytics.h"
#include "engine/sdk/Lumora.h"
#include "engine/sdk/ProgressionAnalytics.h"
#include "game/integrations/AdsManager.h"

namespace Game::Integrations {

using engine::sdk::EventAnalytics;
using engine::sdk::Lumora;
using engine::sdk::ProgressionAnalytics;
using engine::sdk::ProgressionStatus;

void AnalyticsManager::Init(IntegrationManager& root) {
    Claim();
    _root = &root;
    if (!_subscribed) {
        Lumora::OnInitialized().Add(this, &AnalyticsManager::OnPublisherInitialized);
        _subscribed = true;
    }
}

void AnalyticsManager::OnDestroy() {
    if (_subscribed) Lumora::OnInitialized().Remove(this, &AnalyticsManager::OnPublisherInitialized);
    _subscribed = false;
}

void AnalyticsManager::OnPublisherInitialized() {
    ProgressionAnalytics::AddDesignEvent(Keys::gameStart);
    EventAnalytics::ReportEvent(Keys::gameStart);
}

int AnalyticsManager::LevelNumber() const {
    const IntegrationManager* root = _root.Get();
    return root ? root->LevelNumber() : 0;
}

std::string AnalyticsManager::GALevelNumber() const {
    return std::string(Keys::level) + "_" + std::to_string(LevelNumber());
}

void AnalyticsManager::SendLevelStartEvent() {
    ProgressionAnalytics::AddProgressionEvent(ProgressionStatus::Start, Keys::levelStart, GALevelNumber());
    Lumora::NotifyLevelStart(LevelNumber());
}

void AnalyticsManager::SendLevelFailEvent() {
    ProgressionAnalytics::AddProgressionEvent(ProgressionStatus::Fail, Keys::levelFail, GALevelNumber());
    Lumora::NotifyLevelCompleted(LevelNumber(), false);
    AdsManager* ads = _adsManager.Get() ? _adsManager.Get() : AdsManager::instance.Get();
    if (ads) ads->TryToShowInterstitial(Keys::levelFail);
}

void AnalyticsManager::SendLevelWinEvent() {
    ProgressionAnalytics::AddProgressionEvent(ProgressionStatus::Complete, Keys::levelWin, GALevelNumber());
    Lumora::NotifyLevelCompleted(LevelNumber(), true);
}

void AnalyticsManager::SendStatUpgradeEvent(const std::string& statName, int statLevel) {
    ProgressionAnalytics::AddProgressionEvent(ProgressionStatus::Complete, statName, statLevel);
    EventAnalytics::ReportEvent(
        Keys::statUpgrade, {{"stat_upgrade", statName}, {"stat_level", static_cast<int64_t>(statLevel)}});
}

void AnalyticsManager::SendRoomUnlockedEvent(const std::string& roomPath) {
    ProgressionAnalytics::AddProgressionEvent(ProgressionStatus::Complete, roomPath);
    EventAnalytics::ReportEvent(Keys::roomUnlocked, {{"room_name", roomPath}});
}

void AnalyticsManager::SendRoomContentUnlockedEvent(const std::string& contentPath) {
    ProgressionAnalytics::AddProgressionEvent(ProgressionStatus::Complete, contentPath);
    EventAnalytics::ReportEvent(Keys::roomContentUnlocked, {{"content_name", contentPath}});
}

void AnalyticsManager::SendShopDiscoveredEvent() {
    Send_GA_AM_DesignEvent(Keys::shopDiscovered);
}
void AnalyticsManager::SendRoomsDiscoveredEvent() {
    Send_GA_AM_DesignEvent(Keys::roomsDiscovered);
}
void AnalyticsManager::SendRoomsOpenEvent() {
    Send_GA_AM_DesignEvent(Keys::roomsOpened);
}

void AnalyticsManager::Send_GA_AM_DesignEvent(const std::string& key, const engine::sdk::Params* data) {
    ProgressionAnalytics::AddDesignEvent(key);
    if (data)
        EventAnalytics::ReportEvent(key, *data);
    else
        EventAnalytics::ReportEvent(key);
    IntegrationManager::Log(key);
}

} // namespace Game::Integrations

namespace GI = Game::Integrations;

QUORVEL_TYPE_NAMED(GI::AnalyticsManager, "AnalyticsManager") {
    type.Base<GI::IntegrationInstance>()
        .Field<&GI::AnalyticsManager::_adsManager>("_adsManager")
        .Method<&GI::AnalyticsManager::SendLevelStartEvent>("SendLevelStartEvent")
        .Method<&GI::AnalyticsManager::SendLevelFailEvent>("SendLevelFailEvent")
        .Method<&GI::AnalyticsManager::SendLevelWinEvent>("SendLevelWinEvent")
        .Method<&GI::AnalyticsManager::SendShopDiscoveredEvent>("SendShopDiscoveredEvent")
        .Method<&GI::AnalyticsManager::SendRoomsDiscoveredEvent>("SendRoomsDiscoveredEvent")
        .Method<&GI::AnalyticsManager::SendRoomsOpenEvent>("SendRoomsOpenEvent");
}
