// What the game tells the analytics SDKs and the publisher: game start, level start, win and
// fail, stat upgrades, rooms and the discovery of the shop and the rooms. The event names and
// parameter keys are what the analytics dashboards expect: never rename them.
#pragma once

#include "engine/sdk/AnalyticsLog.h"
#include "game/integrations/IntegrationManager.h"

#include <string>

namespace Game::Integrations {

class AdsManager;

class AnalyticsManager : public IntegrationInstanceOf<AnalyticsManager> {
public:
    struct Keys {
        static constexpr const char* GAME_START = "af_game_start";
        static constexpr const char* LEVEL = "af_level_number";
        static constexpr const char* LEVEL_START = "af_level_start";
        static constexpr const char* LEVEL_WIN = "af_level_win";
        static constexpr const char* LEVEL_FAIL = "af_level_fail";
        static constexpr const char* STAT_UPGRADE = "af_stat_upgrade";
        static constexpr const char* SHOP_DISCOVERED = "af_shop_discovered";
        static constexpr const char* ROOMS_DISCOVERED = "af_base_discovered";
        static constexpr const char* ROOMS_OPENED = "af_base_opened";
        static constexpr const char* ROOM_UNLOCKED = "af_room_unlocked";
        static constexpr const char* ROOM_CONTENT_UNLOCKED = "af_room_content_unlocked";
    };

    // "af_level_number_" and the current level number.
    std::string GALevelNumber() const;

    void SendLevelStartEvent();
    void SendLevelFailEvent();
    void SendLevelWinEvent();
    void SendStatUpgradeEvent(const std::string& statName, int statLevel);
    void SendRoomUnlockedEvent(const std::string& roomPath);
    void SendRoomContentUnlockedEvent(const std::string& contentPath);
    void SendShopDiscoveredEvent();
    void SendRoomsDiscoveredEvent();
    void SendRoomsOpenEvent();
    static void SendGaAmDesignEvent(const std::string& key, const engine::sdk::Params* data = nullptr);

    void Init(IntegrationManager& root) override;
    void OnDestroy() override;

private:
    QUORVEL_REFLECTED
    void OnPublisherInitialized();
    int LevelNumber() const;

    engine::Ref<AdsManager> _adsManager;
    engine::Ref<IntegrationManager> _root;
    bool _subscribed = false;
};

} // namespace Game::Integrations
