// The event analytics SDK, as a local stand-in: events by name, with or without named parameters.
#pragma once

#include "engine/sdk/AnalyticsLog.h"

#include <string>

namespace engine::sdk {

class EventAnalytics {
public:
    static void ReportEvent(const std::string& name);
    static void ReportEvent(const std::string& name, const Params& parameters);
};

} // namespace engine::sdk
