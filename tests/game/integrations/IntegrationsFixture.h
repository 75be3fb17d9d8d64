// An integration manager with its ads, analytics and A/B managers loaded from a scene, on the
// SDK stand-ins, with the level number in a data object the test sets.
#pragma once

#include "tests/support/ContentFixture.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/sdk/AdMediation.h"
#include "foundation/data/IntObject.h"
#include "game/integrations/ABTestsManager.h"
#include "game/integrations/AdsManager.h"
#include "game/integrations/AnalyticsManager.h"

#include <string>

namespace integrationstest {

using namespace Game::Integrations;
using engine::sdk::AdMediation;
using engine::sdk::AdOutcome;

// Seconds per frame. Waits in the tests are counted in it: Frames(10) is 1 s, and the 0.5 s video
// configured below lasts five frames.
constexpr float FRAME = 0.1f;

// A line of `level` that starts with, or holds, `text`.
inline bool HasLineStarting(const engine::LogCapture& log, engine::LogLevel level, std::string_view text) {
    for (const auto& line : log.Lines())
        if (line.level == level && std::string_view(line.message).starts_with(text)) return true;
    return false;
}
// Unlike the prefix search above, this accepts the text anywhere in the message, which suits
// messages that carry something in front of it.
inline bool HasLineHolding(const engine::LogCapture& log, engine::LogLevel level, std::string_view text) {
    for (const auto& line : log.Lines())
        if (line.level == level && std::string_view(line.message).find(text) != std::string_view::npos)
            return true;
    return false;
}

class IntegrationsFixture : public ContentFixture {
protected:
    // The extra objects are pasted as raw JSON into the scene's object list, right after the
    // Integrations object. They must therefore start with a comma and be complete objects, or the
    // scene no longer parses; an empty string leaves Integrations alone in the scene.
    explicit IntegrationsFixture(AdOutcome outcome = AdOutcome::Reward, std::string extraObjects = "") {
        UseContent({
            {"data/Level.asset.json", R"({"type": "IntObject", "fields": {"_value": 1}})"},
            {"data/Modes.asset.json", R"({"type": "IdentifiersContainer", "children": [
                {"name": "A", "type": "Identifier"}, {"name": "B", "type": "Identifier"}]})"},
            {"data/Found.asset.json", R"({"type": "EventObject"})"},
            {"data/ABInt.asset.json", R"({"type": "IntObject", "fields": {"_value": 0}})"},
            {"data/ABBool.asset.json", R"({"type": "BoolObject", "fields": {"_value": false}})"},
            {"data/ABFloat.asset.json", R"({"type": "FloatObject", "fields": {"_value": 0}})"},
            {"data/ABString.asset.json", R"({"type": "StringObject", "fields": {"_value": ""}})"},
            {"scenes/Init.scene.json", R"({"objects": [{"name": "Integrations", "components": [
                {"type": "IntegrationManager", "fields": {
                    "_levelNumber": {"_referenceType": "DataObject", "_dataObject": {"$asset": "data/Level"}},
                    "_integrationInstances": [
                        {"$object": "Integrations", "component": "AdsManager"},
                        {"$object": "Integrations", "component": "AnalyticsManager"},
                        {"$object": "Integrations", "component": "ABTestsManager"}]}},
                {"type": "AdsManager"},
                {"type": "AnalyticsManager", "fields": {"_adsManager": {"$object": "Integrations", "component": "AdsManager"}}},
                {"type": "ABTestsManager", "fields": {
                    "_ints": [{"key": "enemy_count", "defaultValue": 4, "dataObject": {"$asset": "data/ABInt"}}],
                    "_bools": [{"key": "show_hints", "defaultValue": false, "dataObject": {"$asset": "data/ABBool"}}],
                    "_floats": [{"key": "coin_factor", "defaultValue": 1.5, "dataObject": {"$asset": "data/ABFloat"}}],
                    "_strings": [{"key": "inter_mode", "defaultValue": "A", "dataObject": {"$asset": "data/ABString"}}]
                }}]})" + extraObjects + "]}"},
        });
        // The path is set before the scene loads, so that files read or written during start-up
        // are those of this test's own folder.
        engine::Application::SetPersistentDataPath(content->Dir());
        // Configured ahead of the scene as well, so the first video already follows the chosen
        // outcome. With Unavailable, for example, a test starts without a video to show.
        AdMediation::Get().Configure({.outcome = outcome, .videoSeconds = 0.5f});
        engine::SceneManager::LoadScene("Init");
        // The instances are fetched after the scene has loaded, since its components are what they
        // point to. The fixture only borrows them and does not delete them.
        ads = AdsManager::instance.Get();
        analytics = AnalyticsManager::instance.Get();
        abTests = ABTestsManager::instance.Get();
        Frames(1); // the publisher's SDK comes up and the first video loads
    }

    // Advances the whole engine in fixed steps, so n frames are n times 0.1 s whatever the speed
    // of the machine.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(FRAME);
    }
    // Writes the object that the integration manager's _levelNumber refers to. Its value is 1
    // until a test calls this, which is too low for interstitials.
    void SetLevel(int level) { Find<quorvel::Runtime::IntObject>("data/Level").SetValue(level); }

    AdsManager* ads = nullptr;
    AnalyticsManager* analytics = nullptr;
    ABTestsManager* abTests = nullptr;
};

} // namespace integrationstest
