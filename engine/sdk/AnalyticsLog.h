// Where the analytics stand-ins send what a real SDK would have received: one JSON object a line
// in <persistent data folder>/analytics.jsonl (sdk, name, parameters, time), and the last events
// in memory for tests.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine::sdk {

using ParamValue = std::variant<std::string, int64_t, double, bool>;
using Params = std::map<std::string, ParamValue>;

struct AnalyticsEvent {
    std::string sdk;  // "progression", "events" or "publisher"
    std::string name; // the event name or the progression status and texts
    Params parameters;
    double time = 0; // real seconds since start
};

class AnalyticsLog {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";
    static constexpr size_t KEPT = 256; // events kept in memory

    static void Write(AnalyticsEvent event);
    // The newest events of this engine run, oldest first.
    static std::vector<AnalyticsEvent> Recent();
    static void Clear();
};

} // namespace engine::sdk
