/*
 * Loads prefabs, assets and a level from JSON text and checks how references, instance overrides,
 * events and optional values end up in live objects. The fixture writes the files, opens an
 * AssetDatabase on them and installs its scene loading, after which a test can load "Level" by
 * name or fetch a prefab directly. Much of the checking is about identity: whether a reference
 * leads to a prefab's template, to the copy itself or to another object in the level. A separate
 * table pairs broken content with the exact message it must produce.
 */
#include "TestTypes.h"
#include "tests/support/TempContent.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The root's peer uses a local id to reach the component on Blade. The number 7 is what tests look
// for to tell untouched prefab values from overridden ones.
const char* SWORD = R"({"root": {"name": "Sword", "components": [
    {"type": "Everything", "fields": {"number": 7, "peer": {"$id": 2}}}],
  "children": [{"name": "Blade", "components": [{"type": "Everything", "id": 2}]}]}})";

// Names its own prefab, as a spawner of copies of itself would.
const char* SPAWNER = R"({"root": {"name": "Spawner", "components": [
    {"type": "Everything", "fields": {"peer": {"$asset": "prefabs/Spawner", "component": "Everything"}}}]}})";

// Object paths start from the name an object has in the level, so the instance is "Hero Sword" and
// not "Sword". An override on Blade refers to Gem, which exists only because "add" puts it there.
// Door starts inactive and Lamp's component disabled so that Switch's events have something to
// change, and Crate asks for a negative iteration count to reach the setter's limit.
const char* LEVEL = R"({"objects": [
  {"prefab": "prefabs/Sword", "name": "Hero Sword",
   "overrides": {"Everything": {"number": 2}, "Blade": {"Everything": {"number": 5, "other": {"$object": "Hero Sword/Blade/Gem"}}}},
   "children": [{"name": "Tassel", "components": [{"type": "Everything", "fields": {"peer": {"$object": "Hero Sword/Blade"}}}]}],
   "add": {"Blade": [{"name": "Gem", "components": [{"type": "Everything", "fields": {"number": 9}}]}]}},
  {"name": "Switch", "components": [{"type": "Everything", "fields": {
     "onPoke": [{"target": {"$object": "Door"}, "method": "SetActive", "argument": true},
                {"target": {"$object": "Lamp", "component": "Everything"}, "method": "SetEnabled", "argument": true},
                {"target": {"$object": "Switch", "component": "Everything"}, "method": "enabled", "argument": false}],
     "maybeSettings": {"enabled": true, "value": {"$asset": "data/Weapon"}},
     "maybeMask": {"enabled": false, "value": ["UI"]},
     "maybeRange": {"enabled": true, "value": {"max": 4}},
     "maybeOther": {"enabled": true, "value": {"$object": "Lamp"}}}}]},
  {"name": "Door", "active": false},
  {"name": "Lamp", "components": [{"type": "Everything", "enabled": false}]},
  {"name": "Crate", "components": [{"type": "Rigidbody", "fields": {
     "_maxAngularVelocity": 50, "_solverIterations": 12, "_solverVelocityIterations": -3}}]}
]})";

// Member order matters. The engine comes first, and content must exist before db, which is built
// from its folder. Destruction runs in reverse, so the database goes before the files and the
// engine goes last.
struct ContentFormat : ::testing::Test {
    Engine engine;
    TempContent content{{
        {"prefabs/Sword.prefab.json", SWORD},
        {"prefabs/Spawner.prefab.json", SPAWNER},
        {"data/Weapon.asset.json",
         R"({"type": "Settings", "fields": {"part": {"$asset": "prefabs/Sword", "component": "Everything"}}})"},
        {"scenes/Level.scene.json", LEVEL},
        {"build.json", R"({"scenes": ["scenes/Level.scene.json"]})"},
    }};
    AssetDatabase db{content.Dir()};
    // Tests load the level by name through SceneManager, so the database has to be connected to it
    // before any test body runs.
    ContentFormat() { db.InstallSceneLoading(); }
};

// Follows one component reference from an asset into a prefab, through two scene loads, and then
// into a copy.
TEST_F(ContentFormat, AnAssetNamesAPrefabsComponentOnATemplateThatNeverWakes) {
    Everything* part = db.Find<Settings>("data/Weapon")->part.Get();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->gameObject().Name(), "Sword");
    EXPECT_EQ(part->number, 7);
    // The template holds real components with their values, but it stays inactive, so it takes no
    // part in the game.
    EXPECT_FALSE(part->IsActiveAndEnabled());
    EXPECT_EQ(part->peer->gameObject().Name(), "Blade");
    // The asset's reference and a direct prefab lookup must lead to the same object, otherwise
    // comparing references would fail between the two routes.
    EXPECT_EQ(&db.FindPrefab("prefabs/Sword")->Template(), &part->gameObject()) << "one template per prefab";

    // The second load replaces the scene made by the first, so the check below covers a real scene
    // change and not just an initial load.
    SceneManager::LoadScene("Level");
    SceneManager::LoadScene("Level");
    // The level's own instance is called "Hero Sword", so anything found under "Sword" could only
    // be the template.
    EXPECT_EQ(GameObject::Find("Sword"), nullptr) << "lookups do not see templates";
    ASSERT_EQ(db.Find<Settings>("data/Weapon")->part.Get(), part) << "a scene change keeps the template";

    // Copying the inactive template gives an active object. Its peer moves to the Blade inside the
    // copy, because the original target lay inside the copied tree.
    GameObject& copy = GameObject::Instantiate(part->gameObject());
    auto* spawned = copy.GetComponent<Everything>();
    EXPECT_TRUE(spawned->IsActiveAndEnabled());
    EXPECT_EQ(spawned->number, 7);
    EXPECT_EQ(spawned->peer.Get(), copy.transform().Find("Blade")->GetComponent<Everything>());
}

// A reference written with $asset means the prefab's template, even when the prefab names itself.
// The instance's peer therefore still points at the template and is not redirected to the
// instance, unlike the $id reference inside Sword. A spawner that copies its peer thus starts from
// the template's values and not from its own current state.
TEST_F(ContentFormat, APrefabMayNameItsOwnTemplate) {
    Prefab* spawner = db.FindPrefab("prefabs/Spawner");
    auto* self = spawner->TemplateComponent<Everything>();
    EXPECT_EQ(self->peer.Get(), self);
    GameObject& instance = spawner->Instantiate();
    EXPECT_EQ(instance.GetComponent<Everything>()->peer.Get(), self);
}

// Checks the three ways a level changes an instance: overrides on the root and on a child, extra
// children of the root, and objects added below a child of the prefab.
TEST_F(ContentFormat, InstanceOverridesReachNestedChildrenAndAddedObjectsBelongToTheLevel) {
    SceneManager::LoadScene("Level");
    GameObject* sword = GameObject::Find("Hero Sword");
    ASSERT_NE(sword, nullptr);
    Transform* blade = sword->transform().Find("Blade");
    Transform* gem = sword->transform().Find("Blade/Gem");
    Transform* tassel = sword->transform().Find("Tassel");
    ASSERT_TRUE(blade && gem && tassel);
    // The root goes from the prefab's 7 to 2, and the template check at the end shows that the 7
    // was not overwritten.
    EXPECT_EQ(sword->GetComponent<Everything>()->number, 2);
    EXPECT_EQ(blade->GetComponent<Everything>()->number, 5);
    // This override can only resolve once the added objects exist, so references have to be
    // settled after the whole instance is built.
    EXPECT_EQ(blade->GetComponent<Everything>()->other.Get(), gem);
    EXPECT_EQ(gem->GetComponent<Everything>()->number, 9);
    // The content names only the object "Hero Sword/Blade"; the type of the field decides which of
    // its components is taken.
    EXPECT_EQ(tassel->GetComponent<Everything>()->peer.Get(), blade->GetComponent<Everything>());
    EXPECT_TRUE(gem->GetComponent<Everything>()->IsActiveAndEnabled());
    EXPECT_EQ(db.FindPrefab("prefabs/Sword")->TemplateComponent<Everything>()->number, 7)
        << "the prefab itself is untouched";
}

TEST_F(ContentFormat, ContentEventsSwitchObjectsAndBehaviours) {
    SceneManager::LoadScene("Level");
    auto* trigger = GameObject::Find("Switch")->GetComponent<Everything>();
    auto* lamp = GameObject::Find("Lamp")->GetComponent<Everything>();
    // Find does not see inactive objects, so a null here proves that Door begins switched off.
    ASSERT_EQ(GameObject::Find("Door"), nullptr);
    // Runs three listeners from content. They activate an object, enable another object's
    // component and disable the very component that owns the event.
    trigger->onPoke.Invoke();
    GameObject* door = GameObject::Find("Door");
    ASSERT_NE(door, nullptr);
    EXPECT_TRUE(door->ActiveInHierarchy());
    EXPECT_TRUE(lamp->Enabled());
    EXPECT_FALSE(trigger->Enabled());
}

// Reads Optional fields holding an asset reference, a layer mask, a record and a scene object,
// some switched on and one off.
TEST_F(ContentFormat, OptionalFieldsHoldAnyContentType) {
    SceneManager::LoadScene("Level");
    auto* e = GameObject::Find("Switch")->GetComponent<Everything>();
    EXPECT_TRUE(e->maybeSettings.enabled);
    EXPECT_EQ(e->maybeSettings.value.Get(), db.Find("data/Weapon"));
    EXPECT_FALSE(e->maybeMask.enabled);
    // "UI" is layer 5, so the mask is 1 << 5, or 32.
    EXPECT_EQ(e->maybeMask.value.value, 1 << 5) << "a switched-off value is still read";
    EXPECT_FLOAT_EQ(e->maybeRange.value.max, 4);
    // The content gives only max, so min keeps its default.
    EXPECT_FLOAT_EQ(e->maybeRange.value.min, 0);

    // A copy keeps an Optional's reference to an object outside the copied tree.
    GameObject& copy = GameObject::Instantiate(*GameObject::Find("Switch"));
    EXPECT_EQ(copy.GetComponent<Everything>()->maybeOther.value.Get(),
              &GameObject::Find("Lamp")->transform());
}

TEST_F(ContentFormat, RigidbodySolverSettingsComeFromContent) {
    SceneManager::LoadScene("Level");
    auto* body = GameObject::Find("Crate")->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->MaxAngularVelocity(), 50);
    EXPECT_EQ(body->SolverIterations(), 12);
    // The content asks for -3 and the body reports 1, so values from files are limited in the same
    // way as values set from code.
    EXPECT_EQ(body->SolverVelocityIterations(), 1) << "content passes the setter's lower bound";
}

using FormatError = ContentErrorCase;

class ContentFormatErrors : public ::testing::TestWithParam<FormatError> {};

// Sword is supplied next to every case's own files, so a case can refer to it and list only what
// is broken.
TEST_P(ContentFormatErrors, NameTheFileAndPointer) {
    EXPECT_EQ(ContentCaseError(GetParam(), {{"prefabs/Sword.prefab.json", SWORD}}), GetParam().message);
}

// Wraps the text of one or more objects, separated by commas, into a scene file. The first object
// given is therefore found at /objects/0 in the expected messages.
std::map<std::string, std::string> BadScene(const std::string& objects) {
    return {{"scenes/Bad.scene.json", R"({"objects": [)" + objects + "]}"}};
}

// Paths are JSON pointers, in which a slash inside a member name is written ~1. The member
// "Blade/Hilt" thus appears as Blade~1Hilt in the path but unchanged in the reason. Overrides are
// blamed on the deepest member that could not be matched: the child's name if the child is absent,
// the component's if the child exists without it.
INSTANTIATE_TEST_SUITE_P(
    Content, ContentFormatErrors,
    ::testing::Values(
        FormatError{
            "PrefabLacksTheComponent",
            {{"data/W.asset.json",
              R"({"type": "Settings", "fields": {"part": {"$asset": "prefabs/Sword", "component": "Rigidbody"}}})"},
             {"build.json", "{}"}},
            "data/W.asset.json: /fields/part: dangling reference: 'Sword' has no Rigidbody"},
        FormatError{"OverrideOfAMissingChild",
                    BadScene(R"({"prefab": "prefabs/Sword", "overrides": {"Hilt": {"Everything": {}}}})"),
                    "scenes/Bad.scene.json: /objects/0/overrides/Hilt: the prefab has no child 'Hilt'"},
        FormatError{"OverrideOfAMissingComponent",
                    BadScene(R"({"prefab": "prefabs/Sword", "overrides": {"Blade": {"Rigidbody": {}}}})"),
                    "scenes/Bad.scene.json: /objects/0/overrides/Blade/Rigidbody: 'Blade' has no Rigidbody"},
        FormatError{
            "AddUnderAMissingChild",
            BadScene(R"({"prefab": "prefabs/Sword", "add": {"Blade/Hilt": [{"name": "X"}]}})"),
            "scenes/Bad.scene.json: /objects/0/add/Blade~1Hilt: the prefab has no child 'Blade/Hilt'"},
        FormatError{"SetActiveWithoutABoolean",
                    BadScene(R"({"name": "A", "components": [{"type": "Everything", "fields": {
                        "onPoke": [{"target": {"$object": "A"}, "method": "SetActive", "argument": "yes"}]}}]})"),
                    "scenes/Bad.scene.json: /objects/0/components/0/fields/onPoke/0/argument: "
                    "expected a boolean, found a string"},
        FormatError{"OptionalWithADanglingValue",
                    BadScene(R"({"name": "A", "components": [{"type": "Everything", "fields": {
                        "maybeSettings": {"enabled": true, "value": {"$asset": "data/None"}}}}]})"),
                    "scenes/Bad.scene.json: /objects/0/components/0/fields/maybeSettings/value: "
                    "dangling reference: no asset 'data/None'"},
        FormatError{"OptionalWithAnUnknownMember",
                    BadScene(R"({"name": "A", "components": [{"type": "Everything", "fields": {
                        "maybeMask": {"on": true}}}]})"),
                    "scenes/Bad.scene.json: /objects/0/components/0/fields/maybeMask/on: "
                    "unknown field 'on' of Optional<LayerMask>"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
