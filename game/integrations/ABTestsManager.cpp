/*
 * Feeds data objects with configuration values, first from local defaults and later from the
 * remote service. Init writes the defaults, so readers have a value before any answer arrives; the
 * update event, listened to only while the component is enabled, then overwrites them entry by
 * entry. Remote values come as text and pass through a strict parser for the entry's type. Text
 * that does not parse leaves the data object as it was.
 */
#include "game/integrations/ABTestsManager.h"

#include "engine/sdk/ProgressionAnalytics.h"
#include "foundation/data/ValueText.h"

#include <charconv>
#include <cmath>

namespace Game::Integrations {

namespace {

// Returns a view into the given string, which must outlive it. The casts to unsigned char are
// needed because std::isspace is undefined for negative char values.
std::string_view Trimmed(const std::string& text) {
    std::string_view v(text);
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.front())))
        v.remove_prefix(1);
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back())))
        v.remove_suffix(1);
    return v;
}

std::string DefaultText(int32_t v) {
    return std::to_string(v);
}
std::string DefaultText(bool v) {
    return v ? "True" : "False";
}
std::string DefaultText(float v) {
    return quorvel::Runtime::ToText(v);
}
std::string DefaultText(const std::string& v) {
    return v;
}

// The unnamed pointer carries no data; its type alone picks the overload, since C++ cannot
// overload on the return type.
std::optional<int32_t> Parse(const std::string& t, int32_t*) {
    return ABTestsManager::ParseInt(t);
}
std::optional<bool> Parse(const std::string& t, bool*) {
    return ABTestsManager::ParseBool(t);
}
std::optional<float> Parse(const std::string& t, float*) {
    return ABTestsManager::ParseFloat(t);
}
std::optional<std::string> Parse(const std::string& t, std::string*) {
    // Strings are taken as they come, untrimmed, and an empty one is accepted too.
    return t;
}

template <typename T> void Defaults(std::vector<ABTestsManager::Entry<T>>& entries) {
    for (auto& e : entries)
        if (auto* data = e.dataObject.Get()) data->SetValue(e.defaultValue);
}

template <typename T> void ApplyRemote(std::vector<ABTestsManager::Entry<T>>& entries) {
    for (auto& e : entries) {
        // The default is passed as text for the service to fall back on, so it goes through the
        // same parser as a remote value.
        const std::string text = engine::sdk::ProgressionAnalytics::GetRemoteConfigsValueAsString(
            e.key, DefaultText(e.defaultValue));
        IntegrationManager::Log("Remote value for " + e.key + ": " + text);
        std::optional<T> value = Parse(text, static_cast<T*>(nullptr));
        // Skipping keeps the object's present value, which may be an earlier remote one rather
        // than the default.
        if (!value) continue;
        if (auto* data = e.dataObject.Get()) data->SetValue(*value);
    }
}

} // namespace

std::optional<int32_t> ABTestsManager::ParseInt(const std::string& text) {
    std::string_view v = Trimmed(text);
    // std::from_chars accepts a minus sign but not a plus, so the plus is removed by hand.
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    int32_t out = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    // The whole text must be used up: "12" gives 12, while "12a" and "12.5" are refused. So is
    // 3000000000, which does not fit in 32 bits.
    if (v.empty() || ec != std::errc() || end != v.data() + v.size()) return std::nullopt;
    return out;
}

std::optional<bool> ABTestsManager::ParseBool(const std::string& text) {
    // Works on a lowered copy, so "True", the form DefaultText writes, is matched as well. Numbers
    // such as "1" are refused.
    std::string lower(Trimmed(text));
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "true") return true;
    if (lower == "false") return false;
    return std::nullopt;
}

std::optional<float> ABTestsManager::ParseFloat(const std::string& text) {
    std::string_view v = Trimmed(text);
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    float out = 0;
    // std::from_chars ignores the locale, so the decimal sign is a point on every device. It also
    // reads "inf" and "nan", which is why the result is tested for being finite.
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    // A remote infinity or NaN would spread through whatever reads it.
    if (v.empty() || ec != std::errc() || end != v.data() + v.size() || !std::isfinite(out))
        return std::nullopt;
    return out;
}

// Must come before the first remote update, as running it later would put the defaults back over
// the remote values.
void ABTestsManager::Init(IntegrationManager&) {
    Claim();
    Defaults(_ints);
    Defaults(_bools);
    Defaults(_floats);
    Defaults(_strings);
}

void ABTestsManager::OnEnable() {
    engine::sdk::ProgressionAnalytics::OnRemoteConfigsUpdated().Add(this,
                                                                    &ABTestsManager::OnRemoteConfigsUpdated);
}
void ABTestsManager::OnDisable() {
    engine::sdk::ProgressionAnalytics::OnRemoteConfigsUpdated().Remove(
        this, &ABTestsManager::OnRemoteConfigsUpdated);
}

void ABTestsManager::OnRemoteConfigsUpdated() {
    ApplyRemote(_ints);
    ApplyRemote(_bools);
    ApplyRemote(_floats);
    ApplyRemote(_strings);
}

} // namespace Game::Integrations

namespace GI = Game::Integrations;
using IntEntry = GI::ABTestsManager::Entry<int32_t>;
using BoolEntry = GI::ABTestsManager::Entry<bool>;
using FloatEntry = GI::ABTestsManager::Entry<float>;
using StringEntry = GI::ABTestsManager::Entry<std::string>;

QUORVEL_TYPE_NAMED(IntEntry, "ABTestsManager.Entry<int>") {
    type.Field<&IntEntry::key>("key")
        .Field<&IntEntry::defaultValue>("defaultValue")
        .Field<&IntEntry::dataObject>("dataObject");
}
QUORVEL_TYPE_NAMED(BoolEntry, "ABTestsManager.Entry<bool>") {
    type.Field<&BoolEntry::key>("key")
        .Field<&BoolEntry::defaultValue>("defaultValue")
        .Field<&BoolEntry::dataObject>("dataObject");
}
QUORVEL_TYPE_NAMED(FloatEntry, "ABTestsManager.Entry<float>") {
    type.Field<&FloatEntry::key>("key")
        .Field<&FloatEntry::defaultValue>("defaultValue")
        .Field<&FloatEntry::dataObject>("dataObject");
}
QUORVEL_TYPE_NAMED(StringEntry, "ABTestsManager.Entry<string>") {
    type.Field<&StringEntry::key>("key")
        .Field<&StringEntry::defaultValue>("defaultValue")
        .Field<&StringEntry::dataObject>("dataObject");
}
QUORVEL_TYPE_NAMED(GI::ABTestsManager, "ABTestsManager") {
    type.Base<GI::IntegrationInstance>()
        .Field<&GI::ABTestsManager::_ints>("_ints")
        .Field<&GI::ABTestsManager::_bools>("_bools")
        .Field<&GI::ABTestsManager::_floats>("_floats")
        .Field<&GI::ABTestsManager::_strings>("_strings");
}
