/*
 * Checks the rules by which data objects accept, clamp, compare and announce values, and how
 * containers load their children. Objects are made from JSON through the fixture, and Record
 * subscribes to one and returns the list of values it announces. Most write tests then compare
 * three things: whether the write counted as a change, the value stored, and what was announced.
 * Later tests cover the order of nested notifications, binding one callback twice, and the error
 * for a child of the wrong kind.
 */
#include "tests/support/ContentFixture.h"

#include "engine/assets/ContentError.h"
#include "foundation/assets/IdentifiersContainer.h"
#include "foundation/data/DataObjectContainer.h"
#include "foundation/data/FloatObject.h"
#include "foundation/data/IntObject.h"
#include "foundation/data/StringObject.h"

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace quorvel::Runtime;

namespace {

class DataObjectTest : public ContentFixture {
protected:
    // The fixture owns the list, so the returned reference stays valid until the test ends. The
    // callback holds a plain pointer to it, which relies on that.
    template <typename T> std::vector<T>& Record(DataObject<T>& object) {
        auto seen = std::make_shared<std::vector<T>>();
        _records.push_back(seen);
        object.BindEvent(Callback<EventArg<T>>([seen = seen.get()](EventArg<T> v) { seen->push_back(v); }));
        return *seen;
    }
    // Takes the inside of the fields object as JSON text; the counter gives each object a path of
    // its own.
    IntObject& Int(const std::string& fields) {
        return Make<IntObject>("data/Int" + std::to_string(++_count),
                               R"({"type": "IntObject", "fields": {)" + fields + "}}");
    }

private:
    // Holds lists of different element types; a shared_ptr<void> still destroys the list as the
    // type it was made with.
    std::vector<std::shared_ptr<void>> _records;
    int _count = 0;
};

// Clamping comes first, then the equality test, then the store and notification.
TEST_F(DataObjectTest, IntWritesAreClampedIntoTheBoundsBeforeTheyAreCompared) {
    struct Case {
        const char* name;
        int start, write, stored;
        bool changed;
    } cases[] = {
        {"above max stores max", 3, 15, 10, true},
        {"above max while at max is silent", 10, 20, 10, false},
        {"below min stores min", 3, -5, 0, true},
        {"inside the bounds", 3, 7, 7, true},
        {"same value is silent", 3, 3, 3, false},
        {"extreme int", 3, std::numeric_limits<int>::min(), 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IntObject& coins = Int(R"("_minValue": 0, "_maxValue": 10, "_value": )" + std::to_string(c.start));
        // Bound after loading, so the start value from the file is not among the recorded values.
        auto& seen = Record(coins);
        // For example, at 10 a write of 20 clamps to 10, equals the held value and is silent; from
        // 3 a write of 15 stores and announces 10.
        EXPECT_EQ(coins.TrySetValue(c.write), c.changed);
        EXPECT_EQ(coins.Value(), c.stored);
        EXPECT_EQ(seen, c.changed ? std::vector<int>{c.stored} : std::vector<int>{});
    }
}

TEST_F(DataObjectTest, FloatWritesAreClampedAndNaNEqualsNaN) {
    auto& f = Make<FloatObject>("data/Volume",
                                R"({"type": "FloatObject", "fields": {"_minValue": 0, "_maxValue": 1}})");
    auto& seen = Record<float>(f);
    f.SetValue(5.0f);
    f.SetValue(7.0f); // clamps to the value already held
    EXPECT_EQ(seen, std::vector<float>{1.0f});

    auto& free = Make<FloatObject>("data/Free", R"({"type": "FloatObject"})");
    auto& freeSeen = Record<float>(free);
    EXPECT_TRUE(free.TrySetValue(std::nanf("")));
    // NaN compares unequal to itself in C++, so a plain comparison would call this a change and
    // notify on each write.
    EXPECT_FALSE(free.TrySetValue(std::nanf("")));
    EXPECT_EQ(freeSeen.size(), 1u);
}

TEST_F(DataObjectTest, ReadOnlyRefusesOnlyRealChangesAndSaysSo) {
    struct Case {
        const char* name;
        int write;
        const char* expectedError; // null: silent
    } cases[] = {
        {"current value is silent", 4, nullptr},
        {"another value is refused", 3, "Keys is readonly, setting value is not allowed"},
        {"a value that clamps to the current one is silent", 99, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reloaded for each case, with the log cleared after it, so an error from an earlier case
        // cannot satisfy or spoil this one.
        UseContent(
            {{"data/Keys.asset.json",
              R"({"type": "IntObject", "fields": {"_readonly": true, "_value": 4, "_maxValue": 4}})"}});
        log.Clear();
        IntObject& keys = Find<IntObject>("data/Keys");
        auto& seen = Record(keys);
        // False has two reasons here: 99 clamps to the maximum 4 and is no change, while 3 is a
        // real change that is refused and logged.
        EXPECT_FALSE(keys.TrySetValue(c.write));
        EXPECT_EQ(keys.Value(), 4);
        EXPECT_TRUE(seen.empty());
        if (c.expectedError) {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.expectedError));
        } else {
            EXPECT_TRUE(log.Lines().empty());
        }
    }
}

TEST_F(DataObjectTest, SetMinMaxReappliesTheCurrentValue) {
    // Each case starts from 5. Bounds 0 to 1 pull it down to 1, and SetValues(20, 0, 8) ends at 8,
    // its arguments being value, minimum and maximum.
    struct Case {
        const char* name;
        std::function<void(FloatObject&)> change;
        float value, min, max;
        bool notified;
    } cases[] = {
        {"narrow bounds re-clamp", [](FloatObject& f) { f.SetMinMax(0, 1); }, 1, 0, 1, true},
        {"default bounds keep the value", [](FloatObject& f) { f.SetMinMax(); }, 5, FloatObject::DEFAULT_MIN,
         FloatObject::DEFAULT_MAX, false},
        {"bounds wide enough keep the value", [](FloatObject& f) { f.SetMinMax(-10, 10); }, 5, -10, 10,
         false},
        {"set values clamps the new value", [](FloatObject& f) { f.SetValues(20, 0, 8); }, 8, 0, 8, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& f = Make<FloatObject>("data/F" + std::to_string(++n),
                                    R"({"type": "FloatObject", "fields": {"_value": 5}})");
        auto& seen = Record<float>(f);
        c.change(f);
        EXPECT_EQ(f.Value(), c.value);
        EXPECT_EQ(f.MinValue(), c.min);
        EXPECT_EQ(f.MaxValue(), c.max);
        // A change of bounds is not announced by itself; subscribers hear of it once, and only if
        // it moved the value.
        EXPECT_EQ(seen.size(), c.notified ? 1u : 0u);
    }
}

TEST_F(DataObjectTest, NormalizedValueIsTheRatioBetweenTheBounds) {
    // The ratio is (value - min) / (max - min): 2.5 of 0 to 10 gives 0.25. Equal bounds give 0
    // instead of a division by zero. With the default bounds max - min would overflow to infinity,
    // yet 0 must still come out halfway, at 0.5.
    struct Case {
        const char* fields;
        float expected;
    } cases[] = {
        {R"("_minValue": 0, "_maxValue": 10, "_value": 2.5)", 0.25f},
        {R"("_minValue": -1, "_maxValue": 1, "_value": 1)", 1.0f},
        {R"("_minValue": 2, "_maxValue": 2, "_value": 2)", 0.0f},
        {R"("_value": 0)", 0.5f}, // the default bounds span more than a float holds
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        auto& f = Make<FloatObject>("data/N" + std::to_string(++n),
                                    std::string(R"({"type": "FloatObject", "fields": {)") + c.fields + "}}");
        EXPECT_FLOAT_EQ(f.NormalizedValue(), c.expected);
    }
}

// A subscriber that writes again starts a new round; the rest of the first round still gets
// the value it started with, and a subscriber added meanwhile joins the next round only.
TEST_F(DataObjectTest, SubscribersOfOneRoundSeeTheValueThatStartedIt) {
    IntObject& coins = Int(R"("_value": 0)");
    std::vector<std::string> calls;
    // Made outside the subscriber so that it can be bound in the middle of a round.
    Callback<int> late([&](int v) { calls.push_back("late " + std::to_string(v)); });
    coins.BindEvent(Callback<int>([&](int v) {
        calls.push_back("first " + std::to_string(v));
        // The guard lets just the first round write again; the nested write of 2 does not start a
        // third.
        if (v == 1) {
            coins.BindEvent(late);
            coins.SetValue(2);
        }
    }));
    coins.BindEvent(Callback<int>([&](int v) { calls.push_back("second " + std::to_string(v)); }));
    coins.SetValue(1);
    // The write of 2 runs its whole round inside the first subscriber's call, so "second 2" comes
    // before "second 1". late was bound before that write, so it hears 2, but it never hears 1.
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "first 2", "second 2", "late 2", "second 1"}));
}

TEST_F(DataObjectTest, SameCallbackBoundTwiceRunsTwiceAndUnbindTakesOne) {
    StringObject& guid = Make<StringObject>("data/Guid", R"({"type": "StringObject"})");
    int calls = 0;
    Callback<const std::string&> count([&](const std::string&) { ++calls; });
    guid.BindEvent(count);
    guid.BindEvent(count);
    guid.SetValue("a");
    guid.UnbindEvent(count);
    guid.SetValue("b");
    guid.UnbindEvent(count);
    guid.SetValue("c");
    // "a" reaches two bindings and "b" the one that is left, which makes 3; "c" reaches none.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(guid.ToString(), "c");
}

TEST_F(DataObjectTest, ContainerKeepsItsChildrenInFileOrderWithTheirNames) {
    UseContent({{"data/Currencies.asset.json", R"({"type": "DataObjectContainer", "children": [
        {"name": "Coins", "type": "IntObject", "fields": {"_value": 120}},
        {"name": "Guid", "type": "StringObject", "fields": {"_value": "x"}}]})"}});
    auto& container = Find<DataObjectContainer>("data/Currencies");
    ASSERT_EQ(container.Childs().size(), 2u);
    EXPECT_EQ(container.Childs()[0]->SelfName(), "Coins");
    EXPECT_EQ(container.Childs()[1]->ToString(), "x");
    // A child can also be found on its own, by the container's path, a # and its name.
    EXPECT_EQ(Find<IntObject>("data/Currencies#Coins").Value(), 120);
}

TEST_F(DataObjectTest, AChildOfTheWrongKindIsAContentError) {
    try {
        // The file is refused while it is being loaded, before anything asks for the object.
        UseContent(
            {{"data/Ids.asset.json",
              R"({"type": "IdentifiersContainer", "children": [{"name": "Coins", "type": "IntObject"}]})"}});
        FAIL() << "loaded";
    } catch (const engine::ContentError& e) {
        EXPECT_EQ(e.File(), "data/Ids.asset.json");
        // The path points at the type of the first child, counted from 0, so the message leads to
        // the exact entry in the file.
        EXPECT_EQ(e.JsonPath(), "/children/0/type");
    }
}

} // namespace
