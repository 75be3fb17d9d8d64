/*
 * Turns progression and design events into colon-joined names written to AnalyticsLog, and holds a
 * string map of remote configuration values with an event that announces changes to it. Initialize
 * hooks a per-frame tick, then loads the map from a JSON file; the event waits for the next tick,
 * so listeners added after Initialize in the same frame still hear it. SetRemoteConfigs swaps the
 * map and raises the event inside the call. Both work on the one state held for the current
 * engine.
 */
#include "engine/sdk/ProgressionAnalytics.h"

#include "engine/core/Application.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/Log.h"
#include "engine/sdk/AnalyticsLog.h"
#include "engine/sdk/SdkTicker.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>

namespace engine::sdk {

namespace {
struct RemoteState {
    std::map<std::string, std::string> values;
    Event<> updated;
    bool hooked = false;
    bool updatePending = false;
};
EngineLocal<RemoteState> s_remote;

void TickRemote(float) {
    RemoteState& s = s_remote.Get();
    if (!s.updatePending) return;
    // Cleared before the handlers run, so one that asks for another update by calling Initialize
    // gets it on a later tick.
    s.updatePending = false;
    s.updated.Invoke();
}

// A designer's stand-in for the remote service; a bad file is reported and ignored.
bool ReadRemoteFile(const std::string& path, std::map<std::string, std::string>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string text;
    // One byte beyond the limit is asked for, so a file of 65,537 bytes or more shows as too large
    // without being read whole; gcount then trims the buffer to what was there.
    text.resize(ProgressionAnalytics::REMOTE_FILE_LIMIT + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > ProgressionAnalytics::REMOTE_FILE_LIMIT) {
        Log::Warning(path + ": remote configuration larger than 64 KB, ignored");
        return false;
    }
    // With exceptions off, broken JSON yields a discarded value, which the object test below also
    // rejects.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        Log::Warning(path + ": remote configuration is not a JSON object, ignored");
        return false;
    }
    // Values are flattened to text: true becomes "True", 3 becomes "3"; null, arrays and nested
    // objects are skipped.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it->is_string())
            out[it.key()] = it->get<std::string>();
        else if (it->is_boolean())
            out[it.key()] = it->get<bool>() ? "True" : "False";
        else if (it->is_number())
            out[it.key()] = it->dump();
    }
    return true;
}

void Record(std::string name, Params params = {}) {
    AnalyticsLog::Write({"progression", std::move(name), std::move(params)});
}
} // namespace

void ProgressionAnalytics::Initialize() {
    RemoteState& s = s_remote.Get();
    HookFrames(s.hooked, &TickRemote);
    const std::string& folder = Application::PersistentDataPath();
    if (folder.empty()) return;
    std::map<std::string, std::string> values;
    // A missing or rejected file leaves the current values as they are and raises nothing; an
    // empty object counts as read and clears them.
    if (ReadRemoteFile(folder + "/" + REMOTE_FILE, values)) {
        s.values = std::move(values);
        s.updatePending = true;
    }
}

const char* ProgressionAnalytics::StatusText(ProgressionStatus status) {
    switch (status) {
    case ProgressionStatus::Start:
        return "Start";
    case ProgressionStatus::Complete:
        return "Complete";
    case ProgressionStatus::Fail:
        return "Fail";
    }
    return "?";
}

void ProgressionAnalytics::AddProgressionEvent(ProgressionStatus status, const std::string& p1) {
    Record(std::string(StatusText(status)) + ":" + p1);
}
void ProgressionAnalytics::AddProgressionEvent(ProgressionStatus status, const std::string& p1,
                                               const std::string& p2) {
    Record(std::string(StatusText(status)) + ":" + p1 + ":" + p2);
}
void ProgressionAnalytics::AddProgressionEvent(ProgressionStatus status, const std::string& p1, int score) {
    // The score travels as a parameter, so the name stays "Complete:level1" whatever the score.
    Record(std::string(StatusText(status)) + ":" + p1, {{"score", int64_t{score}}});
}
void ProgressionAnalytics::AddDesignEvent(const std::string& eventId) {
    Record("Design:" + eventId);
}

std::string ProgressionAnalytics::GetRemoteConfigsValueAsString(const std::string& key,
                                                                const std::string& defaultValue) {
    const auto& values = s_remote.Get().values;
    auto it = values.find(key);
    return it == values.end() ? defaultValue : it->second;
}

void ProgressionAnalytics::SetRemoteConfigs(std::map<std::string, std::string> values) {
    RemoteState& s = s_remote.Get();
    s.values = std::move(values);
    // Drops an update still waiting from Initialize, so listeners hear of the new values once.
    s.updatePending = false;
    s.updated.Invoke();
}

Event<>& ProgressionAnalytics::OnRemoteConfigsUpdated() {
    return s_remote.Get().updated;
}

} // namespace engine::sdk
