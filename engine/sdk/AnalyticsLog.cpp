#include "engine/sdk/AnalyticsLog.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/Time.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace engine::sdk {

namespace {
struct Recorded {
    std::vector<AnalyticsEvent> ring; // KEPT slots, written round
    size_t next = 0, count = 0;
};
EngineLocal<Recorded> s_recorded;

nlohmann::json ToJson(const ParamValue& v) {
    return std::visit([](const auto& x) { return nlohmann::json(x); }, v);
}
} // namespace

void AnalyticsLog::Write(AnalyticsEvent event) {
    if (Engine::Exists()) event.time = Time::RealtimeSinceStartup();
    const std::string& folder = Application::PersistentDataPath();
    if (!folder.empty()) {
        nlohmann::json line = {{"sdk", event.sdk}, {"name", event.name}, {"time", event.time}};
        nlohmann::json params = nlohmann::json::object();
        for (const auto& [key, value] : event.parameters)
            params[key] = ToJson(value);
        line["parameters"] = std::move(params);
        std::ofstream out(folder + "/" + FILE_NAME, std::ios::app);
        // A full disk loses analytics, never the game.
        if (out) out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    }
    Recorded& r = s_recorded.Get();
    if (r.ring.size() < KEPT) r.ring.resize(KEPT);
    r.ring[r.next] = std::move(event);
    r.next = (r.next + 1) % KEPT;
    r.count = std::min(r.count + 1, KEPT);
}

std::vector<AnalyticsEvent> AnalyticsLog::Recent() {
    Recorded& r = s_recorded.Get();
    std::vector<AnalyticsEvent> out;
    out.reserve(r.count);
    for (size_t i = 0; i < r.count; ++i)
        out.push_back(r.ring[(r.next + KEPT - r.count + i) % KEPT]);
    return out;
}

void AnalyticsLog::Clear() {
    s_recorded.Get() = {};
}

} // namespace engine::sdk
