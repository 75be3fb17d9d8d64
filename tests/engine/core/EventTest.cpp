/*
 * Checks how Event adds, removes and invokes callbacks. Subscribers append to a list or bump a
 * counter, and the result is compared after each Invoke. A callback can be removed by the token
 * Add returned, by its object and method, or by a key the caller supplies. The tests also change
 * the list during an invocation, which must not affect the walk in progress.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Event;

namespace {

struct Listener {
    // Not owned; the vector must outlive the listener's calls.
    std::vector<std::string>* out;
    std::string name;
    void On(int v) { out->push_back(name + std::to_string(v)); }
};

TEST(Event, SameCallbackTwiceRunsTwiceAndRemoveTakesOne) {
    std::vector<std::string> out;
    Listener a{&out, "a"};
    Event<int> e;
    e.Add(&a, &Listener::On);
    e.Add(&a, &Listener::On);
    e.Invoke(1);
    EXPECT_TRUE(e.Remove(&a, &Listener::On));
    e.Invoke(2);
    EXPECT_TRUE(e.Remove(&a, &Listener::On));
    EXPECT_FALSE(e.Remove(&a, &Listener::On));
    e.Invoke(3);
    EXPECT_EQ(out, (std::vector<std::string>{"a1", "a1", "a2"}));
}

TEST(Event, InvocationWalksTheListCurrentAtItsStart) {
    std::vector<std::string> out;
    Event<> e;
    // Captured by reference, since the first callback needs a token that exists only after the
    // second one is added.
    uint64_t second = 0;
    e.Add([&] {
        out.push_back("first");
        e.Remove(second);                      // removed mid-walk: still runs this time
        e.Add([&] { out.push_back("late"); }); // added mid-walk: runs next time
    });
    second = e.Add([&] { out.push_back("second"); });
    e.Invoke();
    EXPECT_EQ(out, (std::vector<std::string>{"first", "second"}));
    out.clear();
    // The first callback adds another "late" during this walk too, which is why just one copy runs
    // here.
    e.Invoke();
    EXPECT_EQ(out, (std::vector<std::string>{"first", "late"}));
}

// Past a few dozen subscribers the list is indexed and compacted; what callers see must not change.
TEST(Event, LongListsKeepOrderAndRemoveTheLastAddedCopy) {
    std::vector<std::string> out;
    Listener a{&out, "a"};
    Event<int> e;
    std::vector<uint64_t> tokens;
    for (int i = 0; i < 100; ++i) {
        // The two copies go in just before callbacks 10 and 60. Removing by target takes the later
        // one, leaving the copy before 10.
        if (i == 10 || i == 60) e.Add(&a, &Listener::On);
        tokens.push_back(e.Add([&out, i](int) { out.push_back(std::to_string(i)); }));
    }
    EXPECT_TRUE(e.Remove(&a, &Listener::On));
    for (int i = 0; i < 100; i += 2)
        EXPECT_TRUE(e.Remove(tokens[static_cast<size_t>(i)]));
    EXPECT_FALSE(e.Remove(tokens[0]));
    // 100 numbered callbacks plus 2 copies, less 1 copy and 50 even numbers, leaves 51.
    EXPECT_EQ(e.Count(), 51u);
    e.Invoke(0);
    std::vector<std::string> expected;
    for (int i = 1; i < 100; i += 2) {
        // Callback 10 is gone, so the surviving copy now runs directly before 11.
        if (i == 11) expected.push_back("a0");
        expected.push_back(std::to_string(i));
    }
    EXPECT_EQ(out, expected);

    // Everyone removed mid-walk still runs this time, and no one the next.
    out.clear();
    Event<> all;
    std::vector<uint64_t> ids;
    // Added first and absent from ids, so it runs before its targets and is the one subscriber
    // left at the end.
    all.Add([&] {
        for (uint64_t id : ids)
            all.Remove(id);
    });
    for (int i = 0; i < 50; ++i)
        ids.push_back(all.Add([&out] { out.push_back("x"); }));
    all.Invoke();
    EXPECT_EQ(out.size(), 50u);
    all.Invoke();
    EXPECT_EQ(out.size(), 50u);
    EXPECT_EQ(all.Count(), 1u);
}

// The exception reaches the caller of Invoke, and later subscribers are skipped.
TEST(Event, ThrowingSubscriberStopsTheInvocation) {
    int reached = 0;
    Event<> e;
    e.Add([] { throw std::runtime_error("boom"); });
    e.Add([&] { ++reached; });
    EXPECT_THROW(e.Invoke(), std::runtime_error);
    EXPECT_EQ(reached, 0);
}

TEST(Event, DistinctTargetsAreDistinctCallbacks) {
    std::vector<std::string> out;
    Listener a{&out, "a"}, b{&out, "b"};
    Event<int> e;
    e.Add(&a, &Listener::On);
    e.Add(&b, &Listener::On);
    e.Remove(&a, &Listener::On);
    e.Invoke(7);
    EXPECT_EQ(out, (std::vector<std::string>{"b7"}));
}

TEST(Event, CallerKeyedCallbackLeavesEveryEventItWasAddedTo) {
    int calls = 0;
    Event<> first, second;
    // One key serves both events, yet each Remove affects its own event. The plain callback stays,
    // giving the final 10.
    engine::CallbackKey key = engine::CallbackKey::ForToken(engine::CallbackKey::NextToken());
    first.Add(key, [&] { ++calls; });
    second.Add(key, [&] { ++calls; });
    second.Add([&] { calls += 10; });
    EXPECT_TRUE(first.Remove(key));
    EXPECT_TRUE(second.Remove(key));
    EXPECT_FALSE(second.Remove(key));
    first.Invoke();
    second.Invoke();
    EXPECT_EQ(calls, 10);
}

} // namespace
