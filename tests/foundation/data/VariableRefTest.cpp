/*
 * Checks that a variable reference reads, writes and subscribes either through a constant of its
 * own or through a shared data object. The fixture loads an IntObject and a Tuning asset that
 * points to it, and the tests that need content fetch both with Find. Because the object limits
 * its value and notifies, a write made through the reference is judged on the object as well as on
 * the callback.
 */
#include "tests/support/ContentFixture.h"

#include "foundation/data/IntObject.h"
#include "foundation/data/VariableRef.h"

#include <functional>
#include <string>

using namespace quorvel::Runtime;

namespace {

// What a designer sets up: a tuning asset whose values are constants or data objects.
class Tuning : public engine::Asset {
public:
    VariableRef<int32_t> reward;
    VariableRef<float> speed;
};

} // namespace

// The name given here is what "type" says in the JSON, and the field strings have to equal the
// JSON keys.
QUORVEL_TYPE_NAMED(Tuning, "TestTuning") {
    type.Base<engine::Asset>().Field<&Tuning::reward>("reward").Field<&Tuning::speed>("speed");
}

namespace {

class VariableRefTest : public ContentFixture {
protected:
    VariableRefTest() {
        UseContent({{"data/Coins.asset.json",
                     R"({"type": "IntObject", "fields": {"_value": 5, "_minValue": 0, "_maxValue": 100}})"},
                    {"data/Tuning.asset.json", R"({"type": "TestTuning", "fields": {
                        "reward": {"_referenceType": "DataObject", "_dataObject": {"$asset": "data/Coins"}},
                        "speed": {"_constantValue": 2.5}}})"}});
        // Lets the tests count just the lines their own calls add, whatever loading wrote.
        log.Clear();
    }
};

TEST_F(VariableRefTest, ConstantNeverNotifiesAndSaysWhyItBindsNothing) {
    struct Case {
        const char* name;
        std::function<void(VariableRef<float>&, Callback<float>&)> act;
        const char* expectedInfo; // null: no line
    } cases[] = {
        {"read", [](VariableRef<float>& r, Callback<float>&) { EXPECT_EQ(r.Value(), 2.5f); }, nullptr},
        {"write", [](VariableRef<float>& r, Callback<float>&) { r.SetValue(9.0f); }, nullptr},
        {"bind", [](VariableRef<float>& r, Callback<float>& cb) { r.BindEvent(cb); },
         "Cannot subscribe for VariableRef events, because its ReferenceType not DataObject"},
        {"unbind", [](VariableRef<float>& r, Callback<float>& cb) { r.UnbindEvent(cb); },
         "Cannot unsubscribe for VariableRef events, because its ReferenceType not DataObject"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        // A copy, so the 9.0 of the write case stays out of the loaded asset and each case starts
        // from 2.5.
        VariableRef<float> speed = Find<Tuning>("data/Tuning").speed;
        int notified = 0;
        Callback<float> count([&](float) { ++notified; });
        c.act(speed, count);
        // Written after the action: a bind that had taken hold would show up in notified.
        speed.SetValue(speed.Value() + 1.0f);
        EXPECT_EQ(notified, 0);
        EXPECT_EQ(speed.GetDataObject(), nullptr);
        if (c.expectedInfo) {
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_TRUE(log.Contains(engine::LogLevel::Info, c.expectedInfo));
        } else {
            EXPECT_TRUE(log.Lines().empty());
        }
    }
}

TEST_F(VariableRefTest, DataObjectKindReadsWritesAndBindsThroughTheObject) {
    VariableRef<int32_t>& reward = Find<Tuning>("data/Tuning").reward;
    IntObject& coins = Find<IntObject>("data/Coins");
    int seen = -1;
    Callback<int32_t> show([&](int v) { seen = v; });
    reward.BindEvent(show);
    reward.SetValue(500); // clamped by the object
    EXPECT_EQ(coins.Value(), 100);
    EXPECT_EQ(seen, 100);
    EXPECT_EQ(static_cast<int>(reward), 100);
    reward.UnbindEvent(show);
    // Goes to the object directly. It now holds 1 while seen stays at 100, which proves the
    // callback is gone.
    coins.SetValue(1);
    EXPECT_EQ(seen, 100);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(VariableRefTest, BoxedWritesMustCarryTheValueType) {
    VariableRef<int32_t>& reward = Find<Tuning>("data/Tuning").reward;
    BoxedValue boxed = reward.GetValueWithoutType();
    EXPECT_TRUE(boxed.Is<int32_t>());
    EXPECT_EQ(boxed.As<int32_t>(), 5);
    reward.SetValueWithoutType(BoxedValue(int32_t(7)));
    EXPECT_EQ(reward.Value(), 7);
    // Numbers are not converted: a float 7, an int64_t 7 and an empty box are refused alike, and
    // the stored 7 survives all three attempts.
    EXPECT_THROW(reward.SetValueWithoutType(BoxedValue(7.0f)), InvalidCastError);
    EXPECT_THROW(reward.SetValueWithoutType(BoxedValue()), InvalidCastError);
    EXPECT_THROW(reward.SetValueWithoutType(BoxedValue(int64_t(7))), InvalidCastError);
    EXPECT_EQ(reward.Value(), 7);
}

TEST_F(VariableRefTest, DataObjectKindWithoutAnObjectIsNotAssignable) {
    // Built from a pointer, the reference is of the object kind even when that pointer is null, so
    // reads and writes throw instead of falling back on a constant.
    VariableRef<int32_t> empty(static_cast<DataObject<int32_t>*>(nullptr));
    EXPECT_FALSE(empty.Assignable());
    EXPECT_THROW(empty.Value(), MissingReferenceError);
    EXPECT_THROW(empty.SetValue(1), MissingReferenceError);
    EXPECT_TRUE(VariableRef<int32_t>(3).Assignable());
}

} // namespace
