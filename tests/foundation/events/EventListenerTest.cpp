/*
 * Checks how listener components placed in a scene answer events, data object changes and direct
 * Response calls. The fixture loads one scene in which the listeners feed a shared Counter asset,
 * mostly by calling Add with different numbers, so its total and calls tell which entries answered
 * and in what order. One older listener invokes a second event instead, which links the two kinds
 * of listener. Label matching is a static function and is tested without the scene.
 */
#include "Counter.h"
#include "tests/support/ContentFixture.h"

#include "engine/core/GameObject.h"
#include "foundation/data/IntObject.h"
#include "foundation/events/EventListener.h"
#include "foundation/events/EventListenerV2.h"
#include "foundation/events/PayloadEvents.h"
#include "foundation/events/TypedEventListeners.h"

#include <string>

using namespace quorvel::Runtime;

namespace {

// On Hud, LevelCleared reaches the first and third entries (1, then 100) and Restart reaches the
// third alone. The entry "cleared" and both entries of Scores have no events, so they answer only
// to Response. With "dynamic" the raised value is passed on; with "argument" the fixed number is
// sent whatever was raised.
const char* LEVEL_SCENE = R"({"objects": [
  {"name": "Hud", "components": [{"type": "EventListenerV2", "fields": {"_eventCallbacks": [
      {"label": "Cleared", "events": [{"$asset": "events/LevelCleared"}],
       "callback": [{"target": {"$asset": "data/Counter"}, "method": "Add", "argument": 1}]},
      {"label": "cleared", "events": [], "callback": [{"target": {"$asset": "data/Counter"}, "method": "Add", "argument": 10}]},
      {"label": "Restart", "events": [{"$asset": "events/Restart"}, {"$asset": "events/LevelCleared"}],
       "callback": [{"target": {"$asset": "data/Counter"}, "method": "Add", "argument": 100}]}]}}]},
  {"name": "CoinWatcher", "components": [{"type": "Legacy.IntEventListener", "fields": {
      "_binderType": "DataObject", "_dataObjects": [{"$asset": "data/Coins"}],
      "_response": [{"target": {"$asset": "data/Counter"}, "method": "Add", "dynamic": true}]}}]},
  {"name": "Scores", "components": [{"type": "IntEventListener", "fields": {"_eventCallbacks": [
      {"label": "Score", "events": [], "callback": [{"target": {"$asset": "data/Counter"}, "method": "Add", "dynamic": true}]},
      {"label": "Bonus", "events": [], "callback": [{"target": {"$asset": "data/Counter"}, "method": "Add", "argument": 1000}]}]}}]},
  {"name": "Old", "components": [{"type": "EventListener", "fields": {
      "_events": [{"$asset": "events/Restart"}],
      "_response": [{"target": {"$asset": "events/LevelCleared"}, "method": "Invoke"}]}}]}
]})";

class EventListenerTest : public ContentFixture {
protected:
    EventListenerTest() {
        UseContent({{"events/LevelCleared.asset.json", R"({"type": "EventObject"})"},
                    {"events/Restart.asset.json", R"({"type": "EventObject"})"},
                    {"data/Coins.asset.json", R"({"type": "IntObject"})"},
                    {"data/Counter.asset.json", R"({"type": "TestCounter"})"},
                    {"scenes/Level.scene.json", LEVEL_SCENE}});
        // Has to follow UseContent, which supplies the scene and the assets it points to.
        engine::SceneManager::LoadScene("scenes/Level.scene.json");
    }
    Counter& counter() { return Find<Counter>("data/Counter"); }
    EventObject<>& Event(const std::string& path) { return Find<EventObject<>>(path); }
    // Both lookups are dereferenced unchecked, so the name and T must match an object and
    // component in LEVEL_SCENE.
    template <typename T> T& On(const std::string& object) {
        return *engine::GameObject::Find(object)->GetComponent<T>();
    }
};

TEST_F(EventListenerTest, ReEnabledListenerRespondsOncePerInvocation) {
    auto& hud = On<EventListenerV2<>>("Hud");
    hud.SetEnabled(false);
    Event("events/LevelCleared").Invoke();
    EXPECT_EQ(counter().total, 0);
    // Switching on, off and on again must leave one subscription per entry. A leftover one would
    // make calls longer than {1, 100}.
    hud.SetEnabled(true);
    hud.SetEnabled(false);
    hud.SetEnabled(true);
    Event("events/LevelCleared").Invoke(); // two entries listen to it
    EXPECT_EQ(counter().calls, (std::vector<int>{1, 100}));
}

TEST_F(EventListenerTest, ResponseRaisesEveryEntryWhoseLabelMatchesIgnoringCase) {
    // "Cleared" and "cleared" are two entries that both match either spelling, hence 1 + 10 = 11,
    // although the second has no events. "Clear" is a mere prefix and raises nothing.
    struct Case {
        const char* eventName;
        int expected;
    } cases[] = {{"Cleared", 11}, {"CLEARED", 11}, {"restart", 100}, {"Clear", 0}, {"", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eventName);
        // The counter asset lives on through the loop, so each case starts it from zero.
        counter().total = 0;
        On<EventListenerV2<>>("Hud").Response(c.eventName);
        EXPECT_EQ(counter().total, c.expected);
    }
}

TEST(EventLabelTest, LabelsMatchOrdinallyIgnoringCaseBeyondAscii) {
    // The sigma row needs care: Σ lower-cases to σ, not to the final form ς, so comparing
    // lower-cased text would miss it. ß against SS fails because one letter cannot pair with two.
    struct Case {
        const char* label;
        const char* eventName;
        bool matches;
    } cases[] = {
        {"Cleared", "cLEARED", true},
        {"\xc3\xa9t\xc3\xa9", "\xc3\x89T\xc3\x89", true},                               // été, ÉTÉ
        {"\xd0\xbf\xd1\x83\xd1\x81\xd0\xba", "\xd0\x9f\xd0\xa3\xd0\xa1\xd0\x9a", true}, // пуск, ПУСК
        {"\xce\xb1\xcf\x82", "\xce\x91\xce\xa3", true},                                 // ας, ΑΣ
        {"Stra\xc3\x9f"
         "e",
         "STRASSE", false}, // no culture rules: ß is not SS
        {"Clear", "Cleared", false},
        {"\xff", "\xff", true}, // bytes that are no text compare as they are
    };
    for (const Case& c : cases)
        EXPECT_EQ(EventListenerBase::LabelMatches(c.label, c.eventName), c.matches)
            << c.label << " / " << c.eventName;
}

// Content calls take one argument; a typed Response gets the label and the value as one record.
TEST_F(EventListenerTest, TypedListenersRespondToContentCallsWithTheirValue) {
    auto& scores = On<IntEventListener>("Scores");
    const engine::MethodInfo* response =
        engine::TypeRegistry::Find("IntEventListener")->FindMethod("Response");
    ASSERT_NE(response, nullptr);
    ASSERT_NE(response->argument, nullptr);
    const IntEventListener::ResponseCall call{"score", 7};
    response->invoke(&scores, &call);
    // Bonus has a fixed argument, so 1000 is recorded and the 3 is dropped, whereas Score is
    // dynamic and passed its 7 on.
    scores.Response("BONUS", 3);
    EXPECT_EQ(counter().calls, (std::vector<int>{7, 1000}));
}

TEST_F(EventListenerTest, DataObjectKindHearsOnlyRealValueChanges) {
    IntObject& coins = Find<IntObject>("data/Coins");
    coins.SetValue(5);
    // The value is already 5, so nothing is raised. The later 9 is a real change but comes after
    // the listener was disabled, which leaves 5 and 8.
    coins.SetValue(5);
    coins.SetValue(8);
    On<Legacy::IntEventListener>("CoinWatcher").SetEnabled(false);
    coins.SetValue(9);
    EXPECT_EQ(counter().calls, (std::vector<int>{5, 8}));
}

// The old listener forwards Restart to LevelCleared, which the new one hears.
TEST_F(EventListenerTest, OldListenerRaisesItsResponseForEachEvent) {
    Event("events/Restart").Invoke();
    // Hud's third entry hears Restart first and adds 100. Old then invokes LevelCleared, which
    // reaches Hud's first entry (1) and its third again (100).
    EXPECT_EQ(counter().calls, (std::vector<int>{100, 1, 100}));
}

TEST_F(EventListenerTest, AnEmptyEntryInTheEventListFailsOnEnable) {
    UseContent({{"scenes/Broken.scene.json", R"({"objects": [{"name": "Broken", "components": [
        {"type": "EventListenerV2", "fields": {"_eventCallbacks": [{"label": "x", "events": [null]}]}}]}]})"}});
    // Cleared just before the load, so that the search below sees only what loading this scene
    // reports.
    log.Clear();
    engine::SceneManager::LoadScene("scenes/Broken.scene.json");
    // The failure arrives as an Error line in the log, not as an exception out of LoadScene. The
    // message counts entries from 0, and other lines may surround it, so a part of the text is
    // searched for.
    bool reported = false;
    for (auto& line : log.Lines())
        reported |= line.level == engine::LogLevel::Error &&
                    line.message.find("entry 0 of events is not set") != std::string::npos;
    EXPECT_TRUE(reported);
}

} // namespace
