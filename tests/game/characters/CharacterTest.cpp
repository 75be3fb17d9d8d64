// A character's start-up: modules found in hierarchy order, initialised in two passes, kept by
// their exact class; the spawn notice comes last.
#include "CharacterFixture.h"

#include "engine/cloth/Cloth.h"
#include "game/characters/AnimationModule.h"
#include "game/characters/CharacterModuleBase.h"
#include "game/characters/ClothController.h"
#include "game/characters/Enemy.h"
#include "game/characters/Player.h"

#include <string>
#include <vector>

using namespace Game::Characters;

namespace {

// Starts characters on small hand-built hierarchies and on the shipped prefabs, then checks which
// modules were found, in what order they were initialised and what a failed start-up leaves
// behind. The probe modules append a line to this shared list in each pass, and the tests read the
// order of calls from it after one engine frame. The list is global because AddComponent creates
// the probes without handing them a reference to the test. Character::onSpawn is shared between
// tests as well, so a listener that captures locals has to be removed by its token before the test
// returns.
std::vector<std::string> g_calls;

class ProbeModule : public CharacterModuleBase {
public:
    // Second pass. Logging the ragdoll's state as well as the call shows what a module can already
    // reach at that moment.
    void LateInit() override {
        g_calls.push_back(gameObject().Name() + " late, ragdoll " + (ragdoll() ? "set" : "empty"));
    }

protected:
    void Init() override {
        g_calls.push_back(gameObject().Name() + " init, ragdoll " + (ragdoll() ? "set" : "empty"));
    }
};
// Adds no behaviour and logs the same text as its base; it exists to be a different class with
// ProbeModule as its parent, which is what the lookups by exact class need.
class OtherProbe : public ProbeModule {};

struct CharacterTest : chartest::CharacterFixture {
    // The test framework builds a new fixture for each test, but the global list outlives it, so
    // lines from an earlier test would otherwise remain.
    CharacterTest() { g_calls.clear(); }
};

TEST_F(CharacterTest, ModulesInitialiseInTwoPassesInHierarchyOrderThenTheCharacterIsAnnounced) {
    auto& root = engine::GameObject::Create("Root");
    auto& character = root.AddComponent<Character>();
    auto& a = engine::GameObject::Create("A");
    a.transform().SetParent(&root.transform());
    a.AddComponent<ProbeModule>();
    // The ragdoll sits on the root, yet the probe on A sees it empty in Init and set in LateInit.
    // A module can therefore rely on the base modules from its second pass on, not in its first.
    root.AddComponent<ActiveRagdoll>();
    auto& hidden = engine::GameObject::Create("Hidden");
    hidden.transform().SetParent(&root.transform());
    hidden.AddComponent<OtherProbe>();
    // Has to happen before the first frame, because the character searches for its modules when it
    // starts.
    hidden.SetActive(false);
    std::vector<std::string> spawned;
    uint64_t token = Character::onSpawn.Add([&](Character& c) { spawned.push_back(c.gameObject().Name()); });

    engine.Frame(STEP);
    Character::onSpawn.Remove(token);

    EXPECT_EQ(g_calls, (std::vector<std::string>{"A init, ragdoll empty", "A late, ragdoll set"}));
    EXPECT_EQ(spawned, std::vector<std::string>{"Root"});
    EXPECT_TRUE(character.HasModule<ProbeModule>());
    EXPECT_FALSE(character.HasModule<OtherProbe>()) << "a module on an inactive child is never found";
    EXPECT_EQ(character.baseModules().ragdoll.Get(), &character.GetModule<ActiveRagdoll>());
    // The hierarchy holds no DamagableCharacter; the reference stays empty and start-up still
    // completes.
    EXPECT_FALSE(character.baseModules().damagableCharacter);
}

TEST_F(CharacterTest, OnlyTheExactClassFindsAModule) {
    auto& root = engine::GameObject::Create("Root");
    auto& character = root.AddComponent<Character>();
    root.AddComponent<OtherProbe>();
    engine.Frame(STEP);

    // The type of the pointer passed in chooses the class that is looked up, so these two calls
    // differ only in the variable's declared type.
    OtherProbe* exact = nullptr;
    EXPECT_TRUE(character.TryGetModule(exact));
    ProbeModule* base = nullptr;
    EXPECT_FALSE(character.TryGetModule(base));
    EXPECT_FALSE(character.HasModule<CharacterModuleBase>());
    EXPECT_THROW(character.GetModule<CharacterModuleBase>(), ModuleNotFoundError);
    try {
        character.GetModule<Player>();
    } catch (const ModuleNotFoundError& e) {
        EXPECT_STREQ(e.what(), "The given key 'Player' was not present in the dictionary.");
    }
}

TEST_F(CharacterTest, ASecondModuleOfOneClassStopsTheStartUp) {
    auto& root = engine::GameObject::Create("Root");
    auto& character = root.AddComponent<Character>();
    root.AddComponent<ProbeModule>();
    auto& child = engine::GameObject::Create("Child");
    child.transform().SetParent(&root.transform());
    // One probe is on the root and one on a child: the class must be unique across the whole
    // hierarchy, not just on one object.
    child.AddComponent<ProbeModule>();
    bool spawned = false;
    uint64_t token = Character::onSpawn.Add([&](Character&) { spawned = true; });

    engine.Frame(STEP);
    Character::onSpawn.Remove(token);

    EXPECT_FALSE(spawned);
    // Both Init calls are logged, so the clash surfaces only after the second module's first pass
    // has run.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Root init, ragdoll empty", "Child init, ragdoll empty"}))
        << "no module reaches its second pass";
    // The exception does not leave engine.Frame; it ends up in the log with the name of the object
    // whose Start threw.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Exception in Character.Start on 'Root': An item with the same "
                             "key has already been added. Key: ProbeModule"))
        << log.Lines().back().message;
    (void)character;
}

TEST_F(CharacterTest, TheShippedPrefabsStartWithTheirRolesAndBaseModules) {
    Ground();
    struct Case {
        const char* prefab;
        bool player, enemy;
    } cases[] = {{"characters/prefabs/Hero", true, false},
                 {"characters/prefabs/Enemy", false, true},
                 {"characters/prefabs/Boss", false, true},
                 {"characters/prefabs/Hostage", false, false}};
    float x = 0;
    std::vector<Character*> characters;
    for (const Case& c : cases) {
        characters.push_back(&Spawn(c.prefab, {x, 0, 0}));
        // Places the four characters at x = 0, 3, 6 and 9, so no two share a position.
        x += 3;
    }
    engine.Frame(STEP);
    for (size_t i = 0; i < characters.size(); ++i) {
        Character& c = *characters[i];
        SCOPED_TRACE(cases[i].prefab);
        // An assertion rather than an expectation, since the checks below dereference modules that
        // exist only after start-up.
        ASSERT_TRUE(c.Initialised());
        // A dynamic_cast of a null pointer gives null, so a character without an entity also
        // counts as neither player nor enemy, as the Hostage row expects.
        EXPECT_EQ(dynamic_cast<Player*>(c.Entity()) != nullptr, cases[i].player);
        EXPECT_EQ(dynamic_cast<Enemy*>(c.Entity()) != nullptr, cases[i].enemy);
        EXPECT_TRUE(c.baseModules().ragdoll && c.baseModules().damagableCharacter &&
                    c.baseModules().animations);
        EXPECT_EQ(Body(c).GetAllBodyparts().size(), size_t(10));
        EXPECT_TRUE(Body(c).Animator()->IsInState("Idle"));
    }
    EXPECT_EQ(dynamic_cast<Enemy*>(characters[2]->Entity())->EntityType(), EnemyType::Boss);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

// A cape as a skin would put it on: its cloth leaves the hierarchy and drapes over the wearer.
class TestCape : public ClothModule {
public:
    // Must be set before the controller registers the cape, because Init dereferences it
    // unchecked.
    engine::cloth::Cloth* cloth = nullptr;
    void Init(ClothController& controller) override {
        cloth->transform().SetParent(nullptr, true);
        for (const auto& collider : controller.ClothColliders())
            cloth->AddCollider(*collider);
    }
};

TEST_F(CharacterTest, TheHerosClothCollidersReachTheCapeItWears) {
    Ground();
    Character& hero = Spawn("characters/prefabs/Hero", {0, 0, 0});
    engine.Frame(STEP);
    auto& controller = hero.GetModule<ClothController>();
    ASSERT_EQ(controller.ClothColliders().size(), 4u) << "hips, back and upper arms";

    auto& capeObject = engine::GameObject::Create("Cape");
    capeObject.transform().SetParent(Body(hero).GetBone(engine::HumanBodyBones::Spine), false);
    auto& cape = capeObject.AddComponent<TestCape>();
    auto& clothObject = engine::GameObject::Create("Cloth");
    clothObject.transform().SetParent(&capeObject.transform(), false);
    clothObject.transform().SetLocalPosition({0, 0.45f, -0.15f});
    cape.cloth = &clothObject.AddComponent<engine::cloth::Cloth>();
    // The cloth leaves the hierarchy in Init, while its anchor, the cape object, stays under the
    // spine bone and moves with the wearer.
    cape.cloth->SetAnchor(&capeObject.transform());
    // A decoration that is not a ClothModule: RegisterModule receives a mixed list and has to pass
    // over this one.
    auto& plain = engine::GameObject::Create("Hat").AddComponent<engine::Behaviour>();
    engine::Component* decorations[] = {&plain, &cape};
    controller.RegisterModule(decorations);

    EXPECT_EQ(clothObject.transform().Parent(), nullptr);
    ASSERT_EQ(cape.cloth->Colliders().size(), 4u);
    // Compares addresses, so the cape must hold the controller's own colliders and not copies of
    // them.
    EXPECT_EQ(cape.cloth->Colliders()[0].Get(), controller.ClothColliders()[0].Get());
    Run(1.0f);
    EXPECT_GT(Body(hero).PhysicsHips()->transform().Position().y, 0.8f) << "the hero stands in its cape";
}

} // namespace

// The name given here is the one the duplicate-key message is expected to end with.
QUORVEL_TYPE_NAMED(ProbeModule, "ProbeModule") {
    type.Base<CharacterModuleBase>();
}
