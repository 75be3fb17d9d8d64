/*
 * Checks how registered C++ types turn into a graph of class records and into bytes, and how they
 * are read back. A value goes through Serialize and Deserialize for the whole trip, or through
 * ToGraph and FromGraph to stop at the graph, where class names, member types and hand-made
 * records can be inspected. Tests that add types or set a binder build their own registry, while
 * the others share SaveRegistry(). Failures are compared as message text, so rewording an error in
 * the engine breaks these tests. The last test holds the typed writer to the same bytes as the
 * graph writer.
 */
#include "SaveRecords.h"

#include "engine/nrbf/GraphError.h"
#include "engine/nrbf/Writer.h"

#include <gtest/gtest.h>

#include <map>

using namespace engine::nrbf;
using namespace nrbf_test;

namespace {

// Renames old library names before lookup, as the game's save binder does.
class RenamingBinder : public TypeBinder {
public:
    explicit RenamingBinder(std::map<std::string, std::string> renames) : _renames(std::move(renames)) {}
    // Matches the whole library string and leaves the type name alone. A library with no entry in
    // the map passes through unchanged, so records of the framework library still resolve when the
    // map holds just the game's old name.
    TypeKey BindToType(const std::string& library, const std::string& typeName) const override {
        const auto found = _renames.find(library);
        return {found != _renames.end() ? found->second : library, typeName};
    }

private:
    std::map<std::string, std::string> _renames;
};

// The cast needs the exact stored type: an std::int32_t read as std::int64_t throws
// std::bad_any_cast instead of converting. The result refers into the any, so that must outlive
// it.
template <class T> const T& As(const std::any& value) {
    return std::any_cast<const T&>(value);
}

// Catches GraphError alone; another exception type escapes and fails the test by itself. When
// nothing is thrown, the fixed text makes the comparison fail with a readable message.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const GraphError& e) {
        return e.what();
    }
    return "no error";
}

TEST(TypeRegistryTest, TypedEntriesComeBackWithTheirBoxedValues) {
    // The checks below address these rows by index, so a new row belongs at the end or the indices
    // must move with it.
    const std::vector<Entry> saved = {
        {"coins", std::int32_t{150}},
        {"volume", 0.75f},
        {"name", std::string("Ünïcode")},
        {"music", true},
        {"item", ItemSave{true}},
        {"stat", StatSave{4}},
        {"nested", std::vector<Entry>{{"inner", 2.5}}},
        {"generic", std::vector<std::any>{std::int32_t{1}, Vec3{1, 2, 3}, std::any()}},
        {"nothing", std::any()},
    };
    const auto loaded = SaveRegistry().Deserialize<std::vector<Entry>>(SaveRegistry().Serialize(saved));
    // Stops the test on a wrong size, because the lines after it index into loaded.
    ASSERT_EQ(loaded.size(), saved.size());
    for (std::size_t i = 0; i < saved.size(); ++i)
        EXPECT_EQ(loaded[i].key, saved[i].key);
    EXPECT_EQ(As<std::int32_t>(loaded[0].value), 150);
    EXPECT_EQ(As<float>(loaded[1].value), 0.75f);
    EXPECT_EQ(As<std::string>(loaded[2].value), "Ünïcode");
    EXPECT_EQ(As<bool>(loaded[3].value), true);
    EXPECT_TRUE(As<ItemSave>(loaded[4].value).opened);
    EXPECT_EQ(As<StatSave>(loaded[5].value).level, 4);
    // Two boxes deep: the outer any holds a vector of entries, and the first of those holds the
    // double.
    EXPECT_EQ(As<double>(As<std::vector<Entry>>(loaded[6].value)[0].value), 2.5);
    const auto& generic = As<std::vector<std::any>>(loaded[7].value);
    ASSERT_EQ(generic.size(), 3u);
    EXPECT_EQ(As<Vec3>(generic[1]).z, 3.0f);
    // An empty any survives both as an array element and as the value of an entry, and comes back
    // empty instead of as some default value.
    EXPECT_FALSE(generic[2].has_value());
    EXPECT_FALSE(loaded[8].value.has_value());
}

TEST(TypeRegistryTest, VectorSurrogatesAreStructsOfSingles) {
    const TransformSave saved{{1, 2, 3}, {0, 0, 0, 1}, {{4, 5, 6}}, "gate"};
    const Graph g = SaveRegistry().ToGraph(saved);
    // Looks into the graph before anything is read back, since a round trip alone would not show
    // that the vector is stored as a value type with this class name.
    const Value position = g.Member(g.Root(), "position");
    EXPECT_TRUE(g.AsInstance(position).valueType);
    EXPECT_EQ(g.ClassOf(position).name, "engine.Vector3");
    const ClassInfo& quaternion = g.ClassOf(g.Member(g.Root(), "rotation"));
    ASSERT_EQ(quaternion.members.size(), 4u);
    EXPECT_EQ(quaternion.members[3].name, "w");
    // The member's type is part of the class record, so storing doubles here would change the
    // layout even if the numbers still matched.
    EXPECT_EQ(quaternion.members[3].type, MemberType::Primitive(PrimitiveType::Single));
    // Reads from the graph itself, with no bytes in between. The y of the first path point is the
    // 5 of {4, 5, 6}.
    const auto loaded = SaveRegistry().FromGraph<TransformSave>(g);
    EXPECT_EQ(loaded.path[0].y, 5.0f);
    EXPECT_EQ(loaded.rotation.w, 1.0f);
}

TEST(TypeRegistryTest, BinderRenamesOldLibrariesBeforeLookup) {
    // A file from a build whose game library had another name.
    TypeRegistry old(RegistrySettings{"OldGame", "quorvel.Runtime"});
    RegisterSaveRecords(old);
    const auto bytes = old.Serialize(std::vector<Entry>{{"item", ItemSave{true}}});

    TypeRegistry current;
    RegisterSaveRecords(current);
    // With no binder set, the library name from the stream is looked up as it stands. The message
    // starts with the class and member that hold the value, then names the type that was not
    // found.
    EXPECT_EQ(ErrorOf([&] { current.Deserialize<std::vector<Entry>>(bytes); }),
              "quorvel.Runtime.Saving.AdaptableSave+Entry.value: no type is registered for "
              "Game.Scripts.Runtime.Saving.ItemsSave+ItemSave in OldGame, Version=0.0.0.0, Culture=neutral, "
              "PublicKeyToken=null");

    // The key must be the full display name, with version, culture and token, because that is what
    // the stream carries and the binder's map lookup is exact. A bare OldGame would match nothing.
    const RenamingBinder binder(
        std::map<std::string, std::string>{{LibraryDisplayName("OldGame"), current.GameLibrary()}});
    current.SetBinder(&binder);
    const auto entries = current.Deserialize<std::vector<Entry>>(bytes);
    EXPECT_TRUE(As<ItemSave>(entries[0].value).opened);
}

// Builds by hand a StatSave record that has a member the C++ type does not read and lacks the one
// it does. The 9 stored under retired must not end up in level, which keeps its initial 1.
TEST(TypeRegistryTest, MembersAFileLacksKeepTheirDefaults) {
    Graph g;
    const ClassId oldStat = g.AddClass({SaveRegistry().GameLibrary(),
                                        "Game.Scripts.Runtime.Characters.Stats.StatsSave+StatSave",
                                        {{"retired", MemberType::Primitive(PrimitiveType::Int32)}}});
    g.SetRoot(g.AddInstance(oldStat, {Value::Int32(9)}));
    EXPECT_EQ(SaveRegistry().FromGraph<StatSave>(g).level, 1);
}

TEST(TypeRegistryTest, MismatchesAndCyclesAreGraphErrors) {
    EXPECT_EQ(
        ErrorOf([] { SaveRegistry().FromGraph<Vec3>(SaveRegistry().ToGraph(ItemSave{})); }),
        "expected engine.Vector3, found Game.Scripts.Runtime.Saving.ItemsSave+ItemSave in Assembly-CSharp, "
        "Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    // The vector is empty, yet the message can still name the element class, so the array's type
    // is kept apart from its elements.
    EXPECT_EQ(
        ErrorOf([] { SaveRegistry().FromGraph<ItemSave>(SaveRegistry().ToGraph(std::vector<ItemSave>{})); }),
        "expected a class instance, found an array of class Game.Scripts.Runtime.Saving.ItemsSave+ItemSave "
        "in "
        "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    // rfind with position 0 returns 0 just when the message starts with this text. What follows
    // the prefix is left open.
    EXPECT_EQ(ErrorOf([] {
                  SaveRegistry().ToGraph(std::any(3.5L));
              }).rfind("a boxed value of the unregistered C++ type", 0),
              0u);

    // Two mono entries that hold each other never end as C++ values.
    Graph cycle;
    const ClassId mono = cycle.AddClass({SaveRegistry().FrameworkLibrary(),
                                         "quorvel.Runtime.Saving.GenericSave+MonoSaveEntry",
                                         {{"key", MemberType::String()}, {"value", MemberType::Object()}}});
    // The second entry does not exist yet, so the first starts with a null value that is filled in
    // below.
    const Value a = cycle.AddInstance(mono, {cycle.AddString("a"), Value()});
    const Value b = cycle.AddInstance(mono, {cycle.AddString("b"), a});
    // Slot 1 is value, the second declared member. Setting it to b closes the loop: a holds b, and
    // b already holds a.
    cycle.InstanceAt(a.Id()).values[1] = b;
    cycle.SetRoot(a);
    // Reading follows a, b, a and so on, making a new C++ value at each level. The depth limit
    // turns that endless descent into a GraphError instead of an exhausted stack.
    const std::string error = ErrorOf([&] { SaveRegistry().FromGraph<MonoSaveEntry>(cycle); });
    EXPECT_NE(error.find("values nested deeper than 256 (does the graph hold a cycle?)"), std::string::npos)
        << error;
}

TEST(TypeRegistryTest, MembersSetAndReadInAnyOrderLandInTheirOwnSlots) {
    // The field opened is left out of the registered members on purpose, so the reader can be
    // asked for something the class does not declare.
    struct Chest {
        std::int32_t gold = 0;
        std::string name;
        float weight = 0;
        bool opened = false;
    };
    TypeRegistry registry;
    // The declared order is gold, name, weight, while the writer sets weight first and the reader
    // asks for name first. Slots must therefore be found by name and not by the order of calls.
    registry.Register<Chest>(
        {registry.GameLibrary(), "Chest"},
        {{"gold", MemberType::Primitive(PrimitiveType::Int32)},
         {"name", MemberType::String()},
         {"weight", MemberType::Primitive(PrimitiveType::Single)}},
        [](const Chest& c, ClassWriter& w) {
            w.Set("weight", c.weight);
            w.Set("gold", c.gold);
            w.Set("name", c.name);
            w.Set("gold", c.gold + 1); // a member set twice keeps the last value
        },
        [](const ClassReader& r, Chest& c) {
            c.name = r.Get<std::string>("name");
            // An undeclared member makes TryGet return false and is not an error.
            EXPECT_FALSE(r.TryGet("opened", c.opened));
            c.weight = r.Get<float>("weight");
            c.gold = r.Get<std::int32_t>("gold");
            // Asks for name a second time, after weight and gold, to show that reading does not
            // use a value up or depend on moving forward.
            EXPECT_EQ(r.Get<std::string>("name"), c.name);
        });
    const Chest back = registry.Deserialize<Chest>(registry.Serialize(Chest{41, "oak", 2.5f, false}));
    // The writer set gold to 41 and then to 42, and the later value wins.
    EXPECT_EQ(back.gold, 42);
    EXPECT_EQ(back.name, "oak");
    EXPECT_EQ(back.weight, 2.5f);

    struct Crate {};
    registry.Register<Crate>(
        {registry.GameLibrary(), "Crate"}, {{"lid", MemberType::Object()}},
        [](const Crate&, ClassWriter& w) { w.SetValue("hinge", Value()); },
        [](const ClassReader&, Crate&) {});
    // Registering a conversion that names an undeclared member succeeds; the mistake surfaces when
    // a value is written.
    EXPECT_EQ(ErrorOf([&] { registry.Serialize(Crate{}); }), "class Crate declares no member hinge");
}

TEST(TypeRegistryTest, LibraryNamesFollowTheGamesRule) {
    const TypeRegistry registry(RegistrySettings{"MyGame", "quorvel.Runtime"});
    EXPECT_EQ(registry.GameLibrary(), "MyGame, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    // Default settings give Assembly-CSharp as the game library, with the same suffix as a chosen
    // name.
    EXPECT_EQ(TypeRegistry().GameLibrary(),
              "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    EXPECT_EQ(registry.FrameworkLibrary(),
              "quorvel.Runtime, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");

    TypeRegistry twice;
    RegisterSaveRecords(twice);
    // The second call stops at the first type it meets again, which is why the message names
    // Entry.
    EXPECT_EQ(ErrorOf([&] { RegisterSaveRecords(twice); }),
              "type quorvel.Runtime.Saving.AdaptableSave+Entry in quorvel.Runtime, Version=0.0.0.0, "
              "Culture=neutral, "
              "PublicKeyToken=null is registered twice");
}

// The bytes the typed writer gives must be those of the graph path, record for record; and where it
// gives up, Serialize still gives the graph path's bytes.
DecimalNumber Decimal(std::string_view text) {
    DecimalNumber number;
    // A failed parse is reported but the helper still returns a number, because the ASSERT macros
    // of GoogleTest cannot be used in a function that returns a value.
    EXPECT_TRUE(DecimalNumber::TryParse(text, number));
    return number;
}

// The flag states whether the typed writer must accept the root. Pinning a refusal as well as a
// success matters, because Serialize gives the right bytes either way and would hide a change in
// which path is taken.
template <class T> void ExpectSameBytes(const TypeRegistry& registry, const T& root, bool typed) {
    const std::vector<std::uint8_t> viaGraph = Writer().Write(registry.ToGraph(root));
    std::vector<std::uint8_t> direct;
    EXPECT_EQ(TypedWriter(registry).Write(root, direct), typed);
    // After a refusal the contents of direct are not compared.
    if (typed) {
        EXPECT_EQ(direct, viaGraph);
    }
    EXPECT_EQ(registry.Serialize(root), viaGraph);
}

TEST(TypeRegistryTest, TypedWriterGivesTheGraphWritersBytes) {
    const TypeRegistry& registry = SaveRegistry();
    // Key/value saves with every kind of boxed value the saves hold.
    ExpectSameBytes(
        registry,
        std::vector<Entry>{{"coins", std::int32_t{150}},
                           {"volume", 0.75f},
                           {"name", std::string("hero")},
                           {"sound", true},
                           {"item-1", ItemSave{true}},
                           {"item-2", ItemSave{false}},
                           {"stat", StatSave{4}},
                           {"room", ContentSave{7}},
                           {"spot", Vec3{1, 2, 3}},
                           {"levels", std::vector<std::int32_t>{1, 2, 3}},
                           {"names", std::vector<std::string>{"a", "", "c"}},
                           {"mixed", std::vector<std::any>{{}, std::int64_t{5}, ItemSave{true}, {}, {}}},
                           {"when", Value::DateTime(637000000000000000ull)},
                           {"price", Decimal("12.50")},
                           {"nothing", std::any()}},
        true);
    // An object array of arrays and named records, as the generic save writes it.
    ExpectSameBytes(registry,
                    std::vector<std::any>{std::vector<float>{0.5f}, std::vector<std::int32_t>{},
                                          std::vector<std::string>{"x"}, std::vector<bool>{true, false},
                                          std::vector<std::any>{MonoSaveEntry{"door", ItemSave{true}},
                                                                MonoSaveEntry{"gate", std::any()}}},
                    true);
    // Structs in place, inside structs and in arrays.
    ExpectSameBytes(registry, TransformSave{{1, 2, 3}, {0, 0, 0, 1}, {{1, 1, 1}, {2, 2, 2}}, "start"}, true);
    ExpectSameBytes(registry, std::vector<TransformSave>(3), true);
    // Here the root itself is a boxed value, with another box inside its entry.
    ExpectSameBytes(registry, std::any(std::vector<Entry>{{"a", std::any(StatSave{2})}}), true);
    ExpectSameBytes(registry, std::string("just text"), true);
    ExpectSameBytes(registry, std::vector<Entry>{}, true);

    // What it does not take goes through the graph: a record set from outside its own values, a
    // Char array, a graph value, a conversion that builds graph values itself.
    struct Holder {
        std::int32_t n = 0;
    };
    struct Built {
        std::int32_t n = 0;
    };
    // A registry of its own, so that Holder and Built do not enter the shared one.
    TypeRegistry more;
    RegisterSaveRecords(more);
    // Holder has no ItemSave field. Its conversion makes a temporary one from n, so the record
    // being set is not part of the value being written.
    more.Register<Holder>(
        {more.GameLibrary(), "Holder"}, {{"item", more.TypeOf<ItemSave>()}},
        [](const Holder& h, ClassWriter& w) { w.Set("item", ItemSave{h.n > 0}); },
        [](const ClassReader&, Holder&) {});
    // Built adds its string straight to the builder's graph, which ties this conversion to the
    // graph path.
    more.Register<Built>(
        {more.GameLibrary(), "Built"}, {{"text", MemberType::String()}},
        [](const Built&, ClassWriter& w) { w.SetValue("text", w.Builder().GetGraph().AddString("built")); },
        [](const ClassReader&, Built&) {});
    ExpectSameBytes(more, Holder{1}, false);
    ExpectSameBytes(more, Built{1}, false);
    ExpectSameBytes(more, std::vector<Entry>{{"chars", std::vector<char16_t>{u'a', u'\u00e9'}}}, false);
}

} // namespace
