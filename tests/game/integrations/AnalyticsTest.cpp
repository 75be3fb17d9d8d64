/*
 * Drives the analytics, A/B and review code of the loaded scene and checks what comes out at the
 * far end: lines in the analytics file, values in data objects, log messages and request counts.
 * An analytics call ends as JSON lines, which the helpers read back from a given position so that
 * a test sees just what it caused. Remote values travel from the SDK through text conversion into
 * the data objects named in the fixture's scene. The fixture has already run one frame when a test
 * body starts, so the start event and the default values are in place by then.
 */
#include "tests/game/integrations/IntegrationsFixture.h"

#include "engine/sdk/AnalyticsLog.h"
#include "engine/sdk/ProgressionAnalytics.h"
#include "engine/sdk/ReviewService.h"
#include "foundation/data/BoolObject.h"
#include "foundation/data/FloatObject.h"
#include "foundation/data/StringObject.h"
#include "game/integrations/EnvironmentDiscoverer.h"
#include "game/integrations/StoreReviewManager.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>

using namespace integrationstest;
using engine::LogLevel;
using engine::sdk::AnalyticsLog;
using engine::sdk::ProgressionAnalytics;
using engine::sdk::ReviewErrorCode;
using engine::sdk::ReviewService;
using nlohmann::json;

namespace {

class AnalyticsTest : public IntegrationsFixture {
protected:
    // Every line written to the data folder's analytics file, in order.
    std::vector<json> FileLines() {
        // The file is read anew on each call, so the result grows as events are sent. A file that
        // cannot be opened gives an empty list, while a line that is not valid JSON throws and
        // fails the test.
        std::ifstream in(content->Dir() + "/" + AnalyticsLog::FILE_NAME);
        std::vector<json> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(json::parse(line));
        return lines;
    }
    // The (sdk, name, parameters) triples written since `from`.
    std::vector<json> Since(size_t from) {
        // The position is a count of lines taken earlier: with 4 lines and from = 2, the triples
        // at indexes 2 and 3 are returned. A position at or past the end gives an empty list.
        std::vector<json> all = FileLines(), out;
        for (size_t i = from; i < all.size(); ++i)
            out.push_back({all[i]["sdk"], all[i]["name"], all[i]["parameters"]});
        return out;
    }
};

TEST_F(AnalyticsTest, TheGameStartIsReportedOnceTheSdkIsUp) {
    EXPECT_EQ(Since(0), (std::vector<json>{{"progression", "Design:af_game_start", json::object()},
                                           {"events", "af_game_start", json::object()}}));
    // Further frames would add lines here if the start were reported per frame instead of once.
    Frames(5);
    EXPECT_EQ(FileLines().size(), 2u);
}

TEST_F(AnalyticsTest, EachEventHasItsNameAndKeys) {
    struct Case {
        const char* name;
        std::function<void(AnalyticsManager&)> send;
        std::vector<json> expected;
    };
    // The braces follow the JSON library's rule: a list made up of pairs that begin with a string
    // becomes an object, so {{"level", 7}} is {"level": 7}, while a list of three stays an array
    // like those Since builds. Empty parameters are spelled json::object(), because they must
    // compare equal to an empty object and not to null.
    const Case cases[] = {
        {"level start",
         [](AnalyticsManager& a) { a.SendLevelStartEvent(); },
         {{"progression", "Start:af_level_start:af_level_number_7", json::object()},
          {"publisher", "level_start", {{"level", 7}}}}},
        {"level won",
         [](AnalyticsManager& a) { a.SendLevelWinEvent(); },
         {{"progression", "Complete:af_level_win:af_level_number_7", json::object()},
          {"publisher", "level_completed", {{"level", 7}, {"completed", true}}}}},
        {"level failed",
         [](AnalyticsManager& a) { a.SendLevelFailEvent(); },
         {{"progression", "Fail:af_level_fail:af_level_number_7", json::object()},
          {"publisher", "level_completed", {{"level", 7}, {"completed", false}}}}},
        {"stat upgrade",
         [](AnalyticsManager& a) { a.SendStatUpgradeEvent("Damage", 3); },
         {{"progression", "Complete:Damage", {{"score", 3}}},
          {"events", "af_stat_upgrade", {{"stat_upgrade", "Damage"}, {"stat_level", 3}}}}},
        {"room",
         [](AnalyticsManager& a) { a.SendRoomUnlockedEvent("kitchen"); },
         {{"progression", "Complete:kitchen", json::object()},
          {"events", "af_room_unlocked", {{"room_name", "kitchen"}}}}},
        {"room content",
         [](AnalyticsManager& a) { a.SendRoomContentUnlockedEvent("kitchen.table"); },
         {{"progression", "Complete:kitchen.table", json::object()},
          {"events", "af_room_content_unlocked", {{"content_name", "kitchen.table"}}}}},
        {"shop",
         [](AnalyticsManager& a) { a.SendShopDiscoveredEvent(); },
         {{"progression", "Design:af_shop_discovered", json::object()},
          {"events", "af_shop_discovered", json::object()}}},
        {"rooms found",
         [](AnalyticsManager& a) { a.SendRoomsDiscoveredEvent(); },
         {{"progression", "Design:af_base_discovered", json::object()},
          {"events", "af_base_discovered", json::object()}}},
        {"rooms opened",
         [](AnalyticsManager& a) { a.SendRoomsOpenEvent(); },
         {{"progression", "Design:af_base_opened", json::object()},
          {"events", "af_base_opened", json::object()}}},
    };
    // The level events take their number from this data object, so it is set before any of them is
    // sent; 7 then shows up both in af_level_number_7 and in the level parameter.
    SetLevel(7);
    for (const Case& c : cases) {
        // Counting the lines first separates this case's output from that of the cases before it.
        // Every case is expected to write exactly two lines, one per SDK name, in this order.
        const size_t before = FileLines().size();
        c.send(*analytics);
        EXPECT_EQ(Since(before), c.expected) << c.name;
    }
    EXPECT_TRUE(log.Contains(LogLevel::Info, "af_base_opened"));
    // A failed level asks for an interstitial last.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Level is to low for inter") ||
                log.Contains(LogLevel::Info, "Interstitial is not ready yet!"));
}

TEST_F(AnalyticsTest, RemoteValuesLandInTheirDataObjectsWhenTheyConvert) {
    // These assets start as 0, false, 0 and an empty text in the fixture, so reading 4, 1.5 and
    // "A" below shows that the manager has already written its defaults.
    auto& ints = Find<quorvel::Runtime::IntObject>("data/ABInt");
    auto& bools = Find<quorvel::Runtime::BoolObject>("data/ABBool");
    auto& floats = Find<quorvel::Runtime::FloatObject>("data/ABFloat");
    auto& strings = Find<quorvel::Runtime::StringObject>("data/ABString");
    EXPECT_EQ(ints.Value(), 4); // the defaults from the start
    EXPECT_EQ(floats.Value(), 1.5f);
    EXPECT_EQ(strings.Value(), "A");

    // Three keys arrive and enemy_count is left out, which covers both the conversion and the
    // fallback to the default. "TRUE" also shows that letter case does not matter for a bool.
    ProgressionAnalytics::SetRemoteConfigs(
        {{"show_hints", "TRUE"}, {"coin_factor", "0.5"}, {"inter_mode", "B"}});
    EXPECT_TRUE(bools.Value());
    EXPECT_EQ(floats.Value(), 0.5f); // read the same whatever the device's language
    EXPECT_EQ(ints.Value(), 4);      // missing: its own default again
    EXPECT_EQ(strings.Value(), "B");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Remote value for enemy_count: 4"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Remote value for coin_factor: 0.5"));

    // None of these texts converts: "1" is not a bool, "0,75" has a comma, and "x" is not a
    // number. The float tells the two fallbacks apart: it stays at the 0.5 received before instead
    // of going back to its default of 1.5, as a missing key would.
    ProgressionAnalytics::SetRemoteConfigs(
        {{"show_hints", "1"}, {"coin_factor", "0,75"}, {"enemy_count", "x"}});
    EXPECT_TRUE(bools.Value()); // "1" is no bool: unchanged
    EXPECT_EQ(floats.Value(), 0.5f);
    EXPECT_EQ(ints.Value(), 4);
}

// The parsers are static, so no scene is needed. An empty optional means that the text was
// refused.
TEST(RemoteTextTest, ConvertsAsEveryDeviceReadsIt) {
    EXPECT_EQ(ABTestsManager::ParseInt(" 12 "), 12);
    EXPECT_EQ(ABTestsManager::ParseInt("-3"), -3);
    // Well formed but above 2147483647, the largest 32-bit int, so it is refused instead of
    // wrapped or clamped.
    EXPECT_EQ(ABTestsManager::ParseInt("3000000000"), std::nullopt);
    EXPECT_EQ(ABTestsManager::ParseInt("1.5"), std::nullopt);
    EXPECT_EQ(ABTestsManager::ParseBool("fAlSe"), false);
    EXPECT_EQ(ABTestsManager::ParseBool("yes"), std::nullopt);
    // An exponent is accepted: 2.5 times 10 is 25. The two texts after it are refused because the
    // result would not be a finite float; 1e99 is far beyond the float limit of about 3.4e38.
    EXPECT_EQ(ABTestsManager::ParseFloat("2.5e1"), 25.0f);
    EXPECT_EQ(ABTestsManager::ParseFloat("NaN"), std::nullopt);
    EXPECT_EQ(ABTestsManager::ParseFloat("1e99"), std::nullopt);
}

TEST_F(AnalyticsTest, ARemoteFileInTheDataFolderIsReadAtStart) {
    { std::ofstream(content->Dir() + "/" + ProgressionAnalytics::REMOTE_FILE) << R"({"enemy_count": 6})"; }
    // The fixture brought the SDK up before the file existed, so it is initialized again here. The
    // stream above is a temporary that closes at the end of its statement, which puts the text on
    // disk before this call reads it.
    ProgressionAnalytics::Initialize(); // as the publisher's SDK does when the game starts
    Frames(1);
    EXPECT_EQ(Find<quorvel::Runtime::IntObject>("data/ABInt").Value(), 6);
}

class ReviewFlow : public IntegrationsFixture {
protected:
    // The text starts with a comma because the fixture appends it after its own object inside the
    // scene's list. The discoverer keeps its state in data/ABBool, which the A/B manager sets to
    // its default of false at start, so the part counts as undiscovered when a test begins.
    ReviewFlow()
        : IntegrationsFixture(AdOutcome::Reward, R"(, {"name": "Review", "components": [
            {"type": "StoreReviewManager"}]},
            {"name": "Discover", "components": [{"type": "EnvironmentDiscoverer", "fields": {
                "_discoveredState": {"$asset": "data/ABBool"}, "_discoverEvent": {"$asset": "data/Found"}}}]})") {
    }
};

TEST_F(ReviewFlow, RequestsThenLaunchesAndLogsErrorsByName) {
    auto* review = engine::GameObject::Find("Review")->GetComponent<StoreReviewManager>();
    review->ShowFlow();
    Frames(3);
    EXPECT_EQ(ReviewService::Requests(), 1);
    EXPECT_EQ(ReviewService::Launches(), 1);

    // The first code is for the request and the second for the launch. A failed request must stop
    // the flow, so the launch count below stays at 1.
    ReviewService::SetErrors(ReviewErrorCode::PlayStoreNotFound, ReviewErrorCode::NoError);
    review->ShowFlow();
    Frames(3);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "PlayStoreNotFound"));
    EXPECT_EQ(ReviewService::Launches(), 1);

    // Now the request succeeds and the launch fails, so the error logged is the one from the
    // second step.
    ReviewService::SetErrors(ReviewErrorCode::NoError, ReviewErrorCode::ErrorLaunchingFlow);
    review->ShowFlow();
    Frames(3);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "ErrorLaunchingFlow"));
}

TEST_F(ReviewFlow, APartOfTheGameIsDiscoveredOnce) {
    auto& found = Find<quorvel::Runtime::EventObject<>>("data/Found");
    int raised = 0;
    quorvel::Runtime::Callback<> count([&] { ++raised; });
    found.BindEvent(count);
    auto* discoverer = engine::GameObject::Find("Discover")->GetComponent<EnvironmentDiscoverer>();
    discoverer->TryToDiscover();
    // The first call has set the bool to true, so this one must not raise the event again.
    discoverer->TryToDiscover();
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(Find<quorvel::Runtime::BoolObject>("data/ABBool").Value());
}

} // namespace
