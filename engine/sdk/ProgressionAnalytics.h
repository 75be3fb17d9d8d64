// The progression analytics SDK, as a local stand-in: progression and design events, and the
// remote configuration values A/B tests read. Remote values come from
// <persistent data folder>/remote_config.json when there is one (an object of key: value), or
// from SetRemoteConfigs (tests); either raises the updated event a frame after start.
#pragma once

#include "engine/core/Event.h"

#include <map>
#include <string>

namespace engine::sdk {

enum class ProgressionStatus { Start, Complete, Fail };

class ProgressionAnalytics {
public:
    static constexpr const char* REMOTE_FILE = "remote_config.json";
    static constexpr size_t REMOTE_FILE_LIMIT = 64 * 1024;

    // Reads the remote configuration file; the update follows at the next frame.
    static void Initialize();

    static void AddProgressionEvent(ProgressionStatus status, const std::string& progression1);
    static void AddProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                    const std::string& progression2);
    static void AddProgressionEvent(ProgressionStatus status, const std::string& progression1, int score);
    static void AddDesignEvent(const std::string& eventId);

    static std::string GetRemoteConfigsValueAsString(const std::string& key, const std::string& defaultValue);
    // Replaces the remote values and raises the updated event at once.
    static void SetRemoteConfigs(std::map<std::string, std::string> values);
    static Event<>& OnRemoteConfigsUpdated();

    static const char* StatusText(ProgressionStatus status);
};

} // namespace engine::sdk
