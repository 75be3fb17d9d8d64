/*
 * Turns moments of play into calls on the analytics SDKs and the publisher. Level events go to
 * progression analytics and, as a plain number with the result, to the publisher; upgrades, rooms
 * and discoveries go to progression and event analytics. The level number comes from the
 * integration manager handed over in Init, so level events sent before that carry level 0. A
 * failed level also asks the ads manager for an interstitial.
 */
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

// The flag keeps a repeated Init from subscribing twice, which would report the game start twice.
void AnalyticsManager::Init(IntegrationManager& root) {
    Claim();
    _root = &root;
    if (!_subscribed) {
        Lumora::OnInitialized().Add(this, &AnalyticsManager::OnPublisherInitialized);
        _subscribed = true;
    }
}

// The subscription ends here and not on disable, so a disabled component still reports the game
// start.
void AnalyticsManager::OnDestroy() {
    if (_subscribed) Lumora::OnInitialized().Remove(this, &AnalyticsManager::OnPublisherInitialized);
    _subscribed = false;
}

void AnalyticsManager::OnPublisherInitialized() {
    ProgressionAnalytics::AddDesignEvent(Keys::GAME_START);
    EventAnalytics::ReportEvent(Keys::GAME_START);
}

int AnalyticsManager::LevelNumber() const {
    const IntegrationManager* root = _root.Get();
    return root ? root->LevelNumber() : 0;
}

// Level 7 gives "af_level_number_7"; with no manager the name ends in 0.
std::string AnalyticsManager::GALevelNumber() const {
    return std::string(Keys::LEVEL) + "_" + std::to_string(LevelNumber());
}

void AnalyticsManager::SendLevelStartEvent() {
    ProgressionAnalytics::AddProgressionEvent(ProgressionStatus::Start, Keys::LEVEL_START, GALevelNumber());
    Lumora::NotifyLevelStart(LevelNumber());
}

// Reports the failure first, then offers an interstitial, which still has to pass the ads
// manager's level and time checks. The event name doubles as the ad placement.
void AnalyticsManager::SendLevelFailEvent() {
    ProgressionAnalytics::AddProgressionEvent(ProgressionStatus::Fail, Keys::LEVEL_FAIL, GALevelNumber());
    Lumora::NotifyLevelCompleted(LevelNumber(), false);
    // A manager assigned in content wins over the shared instance; with neither, the failure is
    // still reported and no ad is asked for.
    AdsManager* ads = _adsManager.Get() ? _adsManager.Get() : AdsManager::instance.Get();
    if (ads) ads->TryToShowInterstitial(Keys::LEVEL_FAIL);
}

// Asks for no ad, unlike a failure; the win interstitial has its own entry in the ads manager,
// TryShowWinInterstitial.
void AnalyticsManager::SendLevelWinEvent() {
    ProgressionAnalytics::AddProgressionEvent(ProgressionStatus::Complete, Keys::LEVEL_WIN, GALevelNumber());
    Lumora::NotifyLevelCompleted(LevelNumber(), true);
}

// Progression analytics gets the stat's own name with its level, while event analytics gets one
// fixed event with both as parameters. Raising "speed" to 4 sends ("speed", 4) to the first and
// stat_upgrade "speed", stat_level 4 to the second.
void AnalyticsManager::SendStatUpgradeEvent(const std::string& statName, int statLevel) {
    ProgressionAnalytics::AddProgressionEvent(ProgressionStatus::Complete, statName, statLevel);
    EventAnalytics::ReportEvent(
        Keys::STAT_UPGRADE, {{"stat_upgrade", statName}, {"stat_level", static_cast<int64_t>(statLevel)}});
}

// The path itself is the progression name, so each room is its own entry there, while event
// analytics groups rooms under one event.
void AnalyticsManager::SendRoomUnlockedEvent(const std::string& roomPath) {
    ProgressionAnalytics::AddProgressionEvent(ProgressionStatus::Complete, roomPath);
    EventAnalytics::ReportEvent(Keys::ROOM_UNLOCKED, {{"room_name", roomPath}});
}

// Same split as for rooms, with its own event and parameter key.
void AnalyticsManager::SendRoomContentUnlockedEvent(const std::string& contentPath) {
    ProgressionAnalytics::AddProgressionEvent(ProgressionStatus::Complete, contentPath);
    EventAnalytics::ReportEvent(Keys::ROOM_CONTENT_UNLOCKED, {{"content_name", contentPath}});
}

void AnalyticsManager::SendShopDiscoveredEvent() {
    SendGaAmDesignEvent(Keys::SHOP_DISCOVERED);
}
void AnalyticsManager::SendRoomsDiscoveredEvent() {
    SendGaAmDesignEvent(Keys::ROOMS_DISCOVERED);
}
void AnalyticsManager::SendRoomsOpenEvent() {
    SendGaAmDesignEvent(Keys::ROOMS_OPENED);
}

// Sends one key to both analytics SDKs and logs it. Only event analytics receives the parameters;
// a null pointer sends the event without them. Being static, it works before any analytics manager
// exists.
void AnalyticsManager::SendGaAmDesignEvent(const std::string& key, const engine::sdk::Params* data) {
    ProgressionAnalytics::AddDesignEvent(key);
    if (data)
        EventAnalytics::ReportEvent(key, *data);
    else
        EventAnalytics::ReportEvent(key);
    IntegrationManager::Log(key);
}

} // namespace Game::Integrations

namespace GI = Game::Integrations;

// The stat and room events take arguments and are left out here, so they are called from code.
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
