/*
 * Checks what an event asset does when it is raised: who is called, in what order, with which
 * payload, and what happens when a subscriber throws or the event is missing. The fixture loads a
 * plain event and an int event configured to send 7, and the tests bind callbacks to them and
 * invoke.
 */
#include "Counter.h"
#include "tests/support/ContentFixture.h"

#include "foundation/events/PayloadEvents.h"

#include <stdexcept>
#include <string>
#include <vector>

using namespace quorvel::Runtime;

namespace {

class EventObjectTest : public ContentFixture {
protected:
    EventObjectTest() {
        UseContent({{"events/Restart.asset.json", R"({"type": "EventObject"})"},
                    {"events/Reward.asset.json", R"({"type": "IntEvent", "fields": {"_invokeData": 7}})"}});
    }
    EventObject<>& Restart() { return Find<EventObject<>>("events/Restart"); }
    IntEvent& Reward() { return Find<IntEvent>("events/Reward"); }
};

TEST_F(EventObjectTest, SubscribersRunInOrderAndOneJoiningMidwayWaitsForTheNextRound) {
    std::vector<std::string> calls;
    Callback<> late([&] { calls.push_back("late"); });
    Callback<> first([&] {
        calls.push_back("first");
        Restart().BindEvent(late);
    });
    Restart().BindEvent(first);
    Restart().BindEvent(Callback<>([&] { calls.push_back("second"); }));
    Restart().Invoke();
    // Round one gave "first" and "second", with late bound midway and left out. Removing first
    // here keeps it from binding late once more, so round two gives "second" and "late".
    Restart().UnbindEvent(first);
    Restart().Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "second", "late"}));
}

TEST_F(EventObjectTest, AFailingSubscriberEndsTheRoundAndReachesTheRaiser) {
    int later = 0;
    Reward().BindEvent(Callback<int>([](int) { throw std::runtime_error("broken screen"); }));
    Reward().BindEvent(Callback<int>([&](int) { ++later; }));
    EXPECT_THROW(Reward().Invoke(3), std::runtime_error);
    EXPECT_EQ(later, 0);
}

TEST_F(EventObjectTest, InvokeWithoutAPayloadSendsTheConfiguredOne) {
    std::vector<int> seen;
    Reward().BindEvent(Callback<int>([&](int v) { seen.push_back(v); }));
    Reward().Invoke();
    Reward().Invoke(2);
    // The base type knows no payload type, yet its Invoke still sends the configured 7.
    EventObjectBase& untyped = Reward();
    untyped.Invoke();
    EXPECT_EQ(seen, (std::vector<int>{7, 2, 7}));
}

TEST_F(EventObjectTest, TryInvokeSkipsAMissingEventSilently) {
    int calls = 0;
    Restart().BindEvent(Callback<>([&] { ++calls; }));
    // The null pointer and the empty Ref are passed over, even with a payload given, so only the
    // third call is counted.
    EventObject<>::TryInvoke(static_cast<EventObject<>*>(nullptr));
    EventObject<>::TryInvoke(engine::Ref<IntEvent>(), 4);
    EventObject<>::TryInvoke(engine::Ref<EventObject<>>(&Restart()));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(EventObjectTest, NoSubscribersIsNothing) {
    Restart().Invoke();
    EXPECT_EQ(Restart().SubscriberCount(), 0u);
}

} // namespace
