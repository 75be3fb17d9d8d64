/*
 * Loads a scene that uses the field kinds the format supports and checks each value, then
 * exercises the events, prefab instances and copies made from the same content. The fixture writes
 * the files, opens the database and connects it to SceneManager, so a test begins by loading
 * "Main". References are checked by comparing pointers, which shows whether they lead to the
 * intended object or to its twin in another copy. A second scene with a broken path shows what
 * remains after a failed load.
 */
#include "TestTypes.h"
#include "tests/support/TempContent.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Component 10 sits on Root and 11 on its inactive child, and the $id references use those numbers
// within this file. The events mix fixed arguments, a dynamic one and a target that is an asset,
// so each way of calling a listener is covered.
const char* EVERYTHING_SCENE = R"({"objects": [
  {"name": "Root", "id": 1, "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2], "tag": "Player", "layer": 5,
   "components": [{"type": "Everything", "id": 10, "fields": {
      "flag": true, "number": -7, "big": 9000000000, "real": 0.25, "precise": 0.125, "text": "héllo",
      "mood": "Angry", "v2": [1, 2], "v3": {"x": 4, "z": 6}, "rotation": [90, 0, 0], "color": "#FF000080",
      "curve": {"keys": [[0, 0, 0, 2], [1, 1, 0, 0]], "postWrap": "Loop"},
      "mask": ["Default", "UI"], "range": {"min": -1, "max": 5}, "ranges": [{"max": 2}, {}], "numbers": [3, 1, 2],
      "settings": {"$asset": "data/Config"}, "other": {"$object": "Root/Child"}, "peer": {"$id": 11},
      "onPoke": [{"target": {"$id": 11}, "method": "Poke"},
                 {"target": {"$asset": "data/Config"}, "method": "Add", "argument": 4}],
      "onCount": [{"target": {"$id": 11}, "method": "Receive", "dynamic": true},
                  {"target": {"$id": 11}, "method": "Receive", "argument": 100}]}}],
   "children": [{"name": "Child", "active": false,
                 "components": [{"type": "Everything", "id": 11, "enabled": false}]}]}
]})";

// Main and Broken are both listed in the build, yet building the database succeeds: the bad
// reference in Broken is reported only when that scene is loaded. Members are declared in the
// order they depend on each other.
struct SceneFixture : ::testing::Test {
    Engine engine;
    TempContent content{{
        {"data/Config.asset.json", R"({"type": "Settings"})"},
        {"scenes/Main.scene.json", EVERYTHING_SCENE},
        {"scenes/Broken.scene.json",
         R"({"objects": [{"name": "A", "components": [{"type": "Everything", "fields": {"other": {"$object": "A/Missing"}}}]}]})"},
        {"prefabs/Pair.prefab.json",
         R"({"root": {"name": "Pair", "components": [{"type": "Everything", "fields": {
            "other": {"$object": "Pair/Second"}, "peer": {"$id": 2}}}],
            "children": [{"name": "Second", "components": [{"type": "Everything", "id": 2}]}]}})"},
        {"build.json", R"({"scenes": ["scenes/Main.scene.json", "scenes/Broken.scene.json"]})"},
    }};
    AssetDatabase db{content.Dir()};
    SceneFixture() { db.InstallSceneLoading(); }
};

TEST_F(SceneFixture, EveryFieldKindReadsAsWritten) {
    Scene scene = SceneManager::LoadScene("Main");
    GameObject* root = GameObject::Find("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->scene(), scene);
    EXPECT_EQ(root->Tag(), "Player");
    EXPECT_EQ(root->Layer(), 5);
    EXPECT_EQ(root->transform().LocalPosition(), Vector3(1, 2, 3));
    // Angles are written in degrees but go through a quaternion, so they come back with a small
    // rounding error.
    EXPECT_NEAR(root->transform().LocalEulerAngles().y, 90, 1e-3);
    auto* e = root->GetComponent<Everything>();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->flag);
    EXPECT_EQ(e->number, -7);
    // Nine billion does not fit in 32 bits, so this fails if the value passes through an int on
    // the way.
    EXPECT_EQ(e->big, 9000000000LL);
    EXPECT_FLOAT_EQ(e->real, 0.25f);
    EXPECT_DOUBLE_EQ(e->precise, 0.125);
    EXPECT_EQ(e->text, "héllo");
    EXPECT_EQ(e->mood, Mood::Angry);
    EXPECT_EQ(e->v2, Vector2(1, 2));
    // The content gives x and z only, and the missing y reads as 0.
    EXPECT_EQ(e->v3, Vector3(4, 0, 6));
    EXPECT_NEAR(Quaternion::Angle(e->rotation, Quaternion::Euler(90, 0, 0)), 0, 1e-3);
    EXPECT_FLOAT_EQ(e->color.r, 1);
    // The last two hex digits are the alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(e->color.a, 128.0f / 255.0f, 1e-6);
    // The keys run from 0 to 1, so with looping a time of 1.5 falls on 0.5.
    EXPECT_FLOAT_EQ(e->curve.Evaluate(1.5f), e->curve.Evaluate(0.5f)) << "post-wrap loop";
    // Default is layer 0 and UI is layer 5, which gives 1 + 32 = 33.
    EXPECT_EQ(e->mask.value, (1 << 0) | (1 << 5));
    EXPECT_FLOAT_EQ(e->range.min, -1);
    ASSERT_EQ(e->ranges.size(), 2u);
    EXPECT_FLOAT_EQ(e->ranges[0].max, 2);
    EXPECT_FLOAT_EQ(e->ranges[1].max, 1) << "missing fields keep their defaults";
    EXPECT_EQ(e->numbers, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(e->settings.Get(), db.Find("data/Config"));
    // The child is inactive, so it is reached through its parent; GameObject::Find would not
    // return it.
    GameObject* child = &root->transform().GetChild(0).gameObject();
    EXPECT_EQ(e->other.Get(), &child->transform());
    EXPECT_EQ(e->peer.Get(), child->GetComponent<Everything>());
    EXPECT_FALSE(child->ActiveSelf());
    EXPECT_FALSE(child->GetComponent<Everything>()->Enabled());
}

TEST_F(SceneFixture, EventsCallTheRightMethodWithTheRightArgument) {
    SceneManager::LoadScene("Main");
    auto* e = GameObject::Find("Root")->GetComponent<Everything>();
    Everything* peer = e->peer.Get();
    auto* config = db.Find<Settings>("data/Config");
    e->onPoke.Invoke();
    e->onPoke.Invoke();
    EXPECT_EQ(peer->calls, (std::vector<std::string>{"Poke", "Poke"}));
    // Each Invoke adds the fixed argument 4, and two calls from zero make 8.
    EXPECT_EQ(config->count, 8);
    // Clears the recorded pokes so that the next comparison holds only calls from onCount.
    peer->calls.clear();
    int heard = 0;
    e->onCount.listeners.Add([&](int n) { heard = n; });
    e->onCount.Invoke(3);
    // The dynamic listener receives the 3 passed to Invoke, while the other gets its fixed 100, in
    // the order they are written. The peer is disabled on an inactive object and is called all the
    // same.
    EXPECT_EQ(peer->calls, (std::vector<std::string>{"Receive 3", "Receive 100"}));
    EXPECT_EQ(heard, 3);
}

// Places one prefab three times, plainly, at a position and under a parent, and checks that each
// instance refers to its own child.
TEST_F(SceneFixture, PrefabInstancesAreIndependentAndPointInsideThemselves) {
    SceneManager::LoadScene("Main");
    Prefab* prefab = db.FindPrefab("prefabs/Pair");
    ASSERT_NE(prefab, nullptr);
    GameObject& a = prefab->Instantiate();
    GameObject& b = prefab->Instantiate(Vector3(5, 0, 0), Quaternion::Identity());
    auto* ea = a.GetComponent<Everything>();
    auto* eb = b.GetComponent<Everything>();
    EXPECT_EQ(ea->other.Get(), a.transform().Find("Second"));
    EXPECT_EQ(eb->other.Get(), b.transform().Find("Second"));
    EXPECT_EQ(eb->peer.Get(), b.transform().Find("Second")->GetComponent<Everything>());
    EXPECT_EQ(b.transform().Position(), Vector3(5, 0, 0));
    ea->number = 4;
    EXPECT_EQ(eb->number, 0);
    EXPECT_TRUE(ea->IsActiveAndEnabled());
    // The written path is "Pair/Second". Under a parent the instance is no longer a root object,
    // so its paths must start at the instance and not at the top of the scene.
    GameObject& child = prefab->Instantiate(&a.transform());
    EXPECT_EQ(child.GetComponent<Everything>()->other.Get(), child.transform().Find("Second"))
        << "a prefab placed under a parent still resolves its own paths";
}

TEST_F(SceneFixture, ABadSceneStopsWithItsFileAndPath) {
    try {
        SceneManager::LoadScene("Broken");
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()), "scenes/Broken.scene.json: /objects/0/components/0/fields/other: "
                                         "dangling reference: no object 'A/Missing'");
    }
    // The failed load leaves no half-built scene behind.
    EXPECT_EQ(SceneManager::SceneCount(), 0);
}

} // namespace

namespace {

// The listeners' target lies inside the copied tree, so in the copy it becomes the copied child.
// The original's peer must record nothing, or the two objects would still be sharing listeners.
TEST_F(SceneFixture, CopiedEventsCallIntoTheCopy) {
    SceneManager::LoadScene("Main");
    GameObject& copy = GameObject::Instantiate(*GameObject::Find("Root"));
    auto* e = copy.GetComponent<Everything>();
    Everything* copiedPeer = copy.transform().Find("Child")->GetComponent<Everything>();
    e->onPoke.Invoke();
    EXPECT_EQ(copiedPeer->calls, (std::vector<std::string>{"Poke"}));
    EXPECT_TRUE(GameObject::Find("Root")->GetComponent<Everything>()->peer->calls.empty());
}

} // namespace
