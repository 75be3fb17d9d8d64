#include "engine/sdk/EventAnalytics.h"

namespace engine::sdk {

void EventAnalytics::ReportEvent(const std::string& name) {
    AnalyticsLog::Write({"events", name, {}});
}

void EventAnalytics::ReportEvent(const std::string& name, const Params& parameters) {
    AnalyticsLog::Write({"events", name, parameters});
}

} // namespace engine::sdk
