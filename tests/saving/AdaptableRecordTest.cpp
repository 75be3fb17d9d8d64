// Records declare their defaults once: a file written before a field existed reads back with the
// declared default, never as an unreadable file.
#include "saving/AdaptableRecord.h"
#include "engine/math/Vector3.h"
#include "engine/nrbf/GraphError.h"
#include "engine/nrbf/Writer.h"
#include "saving/GenericSave.h"
#include "saving/SaveCore.h"

#include <gtest/gtest.h>

using namespace quorvel::Runtime::Saving;
using namespace engine::nrbf;

namespace {

// Declares a small record type and checks how its fields travel between objects, graphs and bytes.
// ChestRecord() lists the fields with their defaults, and a registry that holds it then reads or
// writes a Chest. Reading fills in the defaults first and lets the file's members overwrite them.
// Hand-built graphs stand in for files that lack members, and the last test covers declarations
// that cannot work.
struct Chest : AdaptableClass {
    bool opened = false;
    int32_t level = 4; // its member initialiser
    float weight = 0;
    std::string label;
    int32_t bonus = 0;
    int32_t BaseBonus() const { return level * 10; }
    int32_t Scaled(int32_t by) const { return level * by; }
};

// Shared by the record and FileWith(), since the registry can match a stored instance to the
// record only if both use the same key.
const TypeKey CHEST{"Game, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null", "Game.Chest"};

// Shows each source of a default: a declared value, the member initialiser (level stays 4) and a
// provider method. BaseBonus gives 4 * 10 = 40 for bonus. The declared true for opened and 2 for
// weight replace the initialisers false and 0.
AdaptableRecord<Chest> ChestRecord() {
    AdaptableRecord<Chest> record(CHEST);
    record.Field<&Chest::opened>("opened", AdaptedValueAttribute(true))
        .Field<&Chest::level>("level")
        .Field<&Chest::weight>("weight", AdaptedValueAttribute(2)) // an int for a float field
        .Field<&Chest::label>("label", AdaptedValueAttribute("wooden"))
        .Field<&Chest::bonus>("bonus")
        .Provider<&Chest::BaseBonus>("BaseBonus", {"bonus"});
    return record;
}

// A file's instance of the record with only the given members.
Graph FileWith(const std::vector<std::pair<std::string, Value>>& members) {
    Graph g;
    ClassInfo info{CHEST.library, CHEST.typeName, {}};
    std::vector<Value> values;
    for (auto& [name, value] : members) {
        // The member's type is taken from the value and not from the record, so a test can store
        // an Int32 under "opened" and get a file that disagrees with the field.
        info.members.push_back(
            {name, value.IsPrimitive() ? MemberType::Primitive(value.Type()) : MemberType::Object()});
        // Pushed in step with the member list, because values are matched to names by position.
        values.push_back(value);
    }
    // Built from the inside out: the instance needs its class, and the root needs the instance.
    g.SetRoot(g.AddInstance(g.AddClass(info), values));
    return g;
}

TEST(AdaptableRecordTest, MembersAFileLacksTakeTheirDeclaredDefaults) {
    TypeRegistry registry;
    ChestRecord().Register(registry);
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, Value>> members;
        bool opened;
        int32_t level;
        float weight;
        const char* label;
        int32_t bonus;
    };
    // In the second row level is 7 but bonus is 40, not 70: the provider ran while level was still
    // 4. In the third the stored 3 beats the provider's 40.
    const Case cases[] = {
        {"an empty record", {}, true, 4, 2.0f, "wooden", 40},
        {"only the level", {{"level", Value::Int32(7)}}, true, 7, 2.0f, "wooden", 40},
        {"stored values win",
         {{"opened", Value::Boolean(false)}, {"bonus", Value::Int32(3)}},
         false,
         4,
         2.0f,
         "wooden",
         3},
        {"members no field reads are ignored", {{"retired", Value::Int32(9)}}, true, 4, 2.0f, "wooden", 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Chest chest = registry.FromGraph<Chest>(FileWith(c.members));
        EXPECT_EQ(chest.opened, c.opened);
        EXPECT_EQ(chest.level, c.level);
        EXPECT_EQ(chest.weight, c.weight);
        EXPECT_EQ(chest.label, c.label);
        EXPECT_EQ(chest.bonus, c.bonus) << "the provider reads the record before the file fills it";
    }
    // What the file holds must still be what the field holds.
    EXPECT_THROW(registry.FromGraph<Chest>(FileWith({{"opened", Value::Int32(1)}})), GraphError);
}

// Each value differs from the field's default: false against true, 2 against 4, 0.5 against 2,
// "iron" against "wooden", 11 against 40. A field left out of the bytes would come back as its
// default and fail here.
TEST(AdaptableRecordTest, WritesEveryDeclaredFieldAndReadsItBack) {
    TypeRegistry registry;
    ChestRecord().Register(registry);
    Chest chest;
    chest.opened = false;
    chest.level = 2;
    chest.weight = 0.5f;
    chest.label = "iron";
    chest.bonus = 11;
    const Chest back = registry.Deserialize<Chest>(registry.Serialize(chest));
    EXPECT_EQ(back.opened, false);
    EXPECT_EQ(back.level, 2);
    EXPECT_EQ(back.weight, 0.5f);
    EXPECT_EQ(back.label, "iron");
    EXPECT_EQ(back.bonus, 11);
}

// The save kinds go straight from their records to the bytes the graph writer gives them.
TEST(AdaptableRecordTest, SavesAreWrittenStraightToTheGraphWritersBytes) {
    TypeRegistry registry;
    ChestRecord().Register(registry);
    // Constructing a Chest does not apply the record's defaults, so opened is false and weight 0
    // here. Writing takes the object as it is.
    Chest chest;
    chest.label = "iron";
    std::vector<std::uint8_t> direct;
    // Write answers whether it handled the value, so true is expected before the bytes are
    // compared.
    EXPECT_TRUE(TypedWriter(registry).Write(chest, direct));
    EXPECT_EQ(direct, Writer().Write(registry.ToGraph(chest)));

    const TypeRegistry& shipped = SaveCore::Registry();
    // One entry for each kind of value: int, float, string, bool and a vector.
    const std::any keyValues = std::vector<Entry>{{"coins", std::int32_t{3}},
                                                  {"volume", 0.5f},
                                                  {"level", std::string("forest-2")},
                                                  {"sound", false},
                                                  {"spawn", engine::Vector3(1, 2, 3)}};
    // Typed lists, and an untyped list holding an entry that has a list of its own, so nesting is
    // covered too.
    const std::any generic = std::vector<std::any>{
        std::vector<float>{1.5f}, std::vector<std::int32_t>{7, 8}, std::vector<std::string>{"a"},
        std::vector<bool>{true}, std::vector<std::any>{MonoSaveEntry{"door", std::vector<std::any>{true}}}};
    for (const std::any* save : {&keyValues, &generic}) {
        // The buffer is reused, so the bytes of the previous save are dropped first.
        direct.clear();
        EXPECT_TRUE(TypedWriter(shipped).Write(*save, direct));
        EXPECT_EQ(direct, Writer().Write(shipped.ToGraph(*save)));
    }
}

TEST(AdaptableRecordTest, MisdeclaredDefaultsAreSaveErrors) {
    // Runs the callable and returns the error text. If nothing is thrown it returns "no error",
    // which matches none of the expected messages. Other exception types pass through and fail the
    // test.
    auto messageOf = [](auto&& f) {
        try {
            f();
        } catch (const SaveError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    // A default of the wrong type is rejected while the field is being declared, before any
    // registry or file is involved.
    EXPECT_EQ(messageOf([] {
                  AdaptableRecord<Chest>(CHEST).Field<&Chest::opened>("opened", AdaptedValueAttribute("yes"));
              }),
              "The adapted value of Game.Chest.opened has the wrong type");

    // A method that needs arguments cannot provide a value.
    AdaptableRecord<Chest> wrong(CHEST);
    // Scaled takes a parameter, and declaring it as a provider raises nothing. The error comes
    // once defaults are filled in, whether by SetDefaultValue directly or by reading a file.
    wrong.Field<&Chest::bonus>("bonus").Provider<&Chest::Scaled>("Scaled", {"bonus"});
    Chest chest;
    EXPECT_EQ(messageOf([&] { wrong.SetDefaultValue(chest); }), "Wrong member type");
    TypeRegistry registry;
    wrong.Register(registry);
    EXPECT_EQ(messageOf([&] { registry.FromGraph<Chest>(FileWith({})); }), "Wrong member type");

    AdaptableRecord<Chest> lost(CHEST);
    // A provider may also be a data member, as level is here. The error is about its target: no
    // field named "gone" was declared, which is noticed when the defaults are applied.
    lost.Provider<&Chest::level>("level", {"gone"});
    EXPECT_EQ(messageOf([&] { lost.SetDefaultValue(chest); }),
              "The provider level of Game.Chest names no field gone");
}

} // namespace
