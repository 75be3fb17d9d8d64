/*
 * Checks how objects live, die, get copied and get looked up. Destruction is normally queued and
 * carried out at the end of a frame, so most tests ask for it, run Engine::Frame and then see
 * whether a Ref reads empty. Other tests clone a small tree and inspect its references, search
 * through inactive objects, and load one scene over another.
 */
#include "Recorder.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace enginetest;

// A registered component with references, so copies can be checked.
class Linker : public Behaviour {
public:
    Ref<Transform> target;
    Ref<GameObject> outside;
    std::vector<Ref<Linker>> peers;
    int value = 0;
};

// The Instantiate test reads these four fields back from a copy.
QUORVEL_TYPE(Linker) {
    type.Base<engine::Behaviour>()
        .Field<&Linker::target>("target")
        .Field<&Linker::outside>("outside")
        .Field<&Linker::peers>("peers")
        .Field<&Linker::value>("value");
}

namespace {

// Destroy just marks the object, so the Ref still reads as set until Frame ends. The Ref to its
// Transform empties along with it.
TEST(Ref, ReadsEmptyOnlyAfterTheFrameThatDestroys) {
    Engine engine;
    auto& go = GameObject::Create("A");
    Ref<GameObject> ref(go);
    Ref<Transform> tref(go.transform());
    Object::Destroy(&go);
    EXPECT_TRUE(ref) << "destruction waits for the end of the frame";
    EXPECT_TRUE(go.IsDestroying());
    engine.Frame(0.01f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(tref);
    EXPECT_TRUE(ref == nullptr);
}

// A Ref must tell its own object from a later one, even if the new object occupies the same
// storage.
TEST(Ref, SlotReuseDoesNotRevive) {
    Engine engine;
    auto& a = GameObject::Create("A");
    Ref<GameObject> ref(a);
    Object::DestroyImmediate(&a);
    auto& b = GameObject::Create("B"); // likely takes the freed slot
    (void)b;
    EXPECT_FALSE(ref);
}

TEST(Destroy, DelayedByScaledSeconds) {
    Engine engine;
    auto& go = GameObject::Create("A");
    Ref<GameObject> ref(go);
    // Five frames of 0.01 s make up the delay, so the object must survive four and be gone after
    // the fifth.
    Object::Destroy(&go, 0.05f);
    for (int i = 0; i < 4; ++i)
        engine.Frame(0.01f);
    EXPECT_TRUE(ref);
    engine.Frame(0.01f);
    EXPECT_FALSE(ref);
}

// The recorder is destroyed on its own while its object lives on. As the request is queued, the
// frame still delivers Start before OnDisable. Destroying the Transform is refused with the one
// logged error.
TEST(Destroy, ComponentAloneAndTransformRefused) {
    Journal j;
    Engine engine;
    LogCapture log;
    auto& go = GameObject::Create("A");
    auto& r = AddRecorder(go, j, "r", false);
    Object::Destroy(&r);
    Object::Destroy(&go.transform());
    engine.Frame(0.01f);
    EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
    EXPECT_NE(go.GetComponent<Transform>(), nullptr);
    EXPECT_EQ(j, (Journal{"r.Awake", "r.OnEnable", "r.Start", "r.OnDisable", "r.OnDestroy"}));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

// The end of a frame destroys its objects in one batch: each in queue order, each one's Refs
// empty before the next one's callbacks run, survivors keeping their order, and a callback that
// queues more or destroys an ancestor at once handled in the same frame.
TEST(Destroy, ManyInOneFrameKeepOrderAndRefs) {
    Journal j;
    Engine engine;
    auto& holder = GameObject::Create("Holder");
    std::vector<GameObject*> kids;
    for (const char* name : {"a", "b", "c", "d", "e", "f"}) {
        auto& go = GameObject::Create(name);
        go.transform().SetParent(&holder.transform());
        AddRecorder(go, j, name, false);
        kids.push_back(&go);
    }
    auto& late = GameObject::Create("late");
    AddRecorder(late, j, "late", false);
    auto& outer = GameObject::Create("outer");
    auto& inner = GameObject::Create("inner");
    inner.transform().SetParent(&outer.transform());
    AddRecorder(inner, j, "inner", false);
    auto& doomed = GameObject::Create("doomed");
    doomed.transform().SetParent(&inner.transform());
    AddRecorder(doomed, j, "doomed", false);

    Ref<GameObject> a(kids[0]), lateRef(late), outerRef(outer);
    kids[2]->GetComponent<Recorder>()->onDestroy = [&](Recorder&) {
        // Evaluated while c is being destroyed. a came earlier in the same batch, so its Ref must
        // already be empty.
        j.push_back(a ? "a still there" : "a gone");
        Object::Destroy(&late); // queued by a callback: same frame
    };
    // Destroying an ancestor at once from inside the batch takes an already ended object with it.
    kids[4]->GetComponent<Recorder>()->onDestroy = [&](Recorder&) { Object::DestroyImmediate(&outer); };
    // Lets the Start calls happen first, so the journal cleared below will hold destruction calls
    // alone.
    engine.Frame(0.01f);
    j.clear();
    Object::Destroy(kids[0]);
    Object::Destroy(kids[2]);
    // Its callbacks run at its own place in the queue. When e's callback later takes down outer,
    // doomed must not be called again, so just inner's entries appear there.
    Object::Destroy(&doomed); // ended, then taken down with its ancestor by e's callback
    // e runs after c has queued late, but late went to the back of the queue, so its entries come
    // last.
    Object::Destroy(kids[4]);
    Object::Destroy(kids[0]); // twice: once is enough
    engine.Frame(0.01f);
    EXPECT_EQ(j, (Journal{"a.OnDisable", "a.OnDestroy", "c.OnDisable", "c.OnDestroy", "a gone",
                          "doomed.OnDisable", "doomed.OnDestroy", "e.OnDisable", "e.OnDestroy",
                          "inner.OnDisable", "inner.OnDestroy", "late.OnDisable", "late.OnDestroy"}));
    EXPECT_FALSE(lateRef);
    EXPECT_FALSE(outerRef);
    // a, c and e are gone, leaving b, d and f in their original order. The string constructor
    // below turns one letter of "bdf" into a name.
    ASSERT_EQ(holder.transform().ChildCount(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(holder.transform().GetChild(i).gameObject().Name(), std::string(1, "bdf"[i]));
}

// References to objects inside the copied tree move to their counterparts in the copy, while those
// pointing outside keep their target. The peers list covers both a reference to the component
// itself and one to a child.
TEST(Instantiate, CopiesAreIndependentAndReferencesPointInsideTheCopy) {
    Engine engine;
    auto& outsider = GameObject::Create("Outsider");
    auto& root = GameObject::Create("Root");
    auto& child = GameObject::Create("Child");
    child.transform().SetParent(&root.transform());
    child.transform().SetLocalPosition({1, 2, 3});
    auto& a = root.AddComponent<Linker>();
    auto& b = child.AddComponent<Linker>();
    a.target = &child.transform();
    a.outside = &outsider;
    a.peers = {&a, &b};
    a.value = 7;

    GameObject& copy = GameObject::Instantiate(root);
    EXPECT_EQ(copy.Name(), "Root(Clone)");
    auto* ca = copy.GetComponent<Linker>();
    ASSERT_NE(ca, nullptr);
    Transform* cchild = copy.transform().Find("Child");
    ASSERT_NE(cchild, nullptr);
    EXPECT_EQ(ca->value, 7);
    EXPECT_EQ(ca->target.Get(), cchild);
    EXPECT_EQ(ca->outside.Get(), &outsider) << "references outside the tree stay as they were";
    ASSERT_EQ(ca->peers.size(), 2u);
    EXPECT_EQ(ca->peers[0].Get(), ca);
    EXPECT_EQ(ca->peers[1].Get(), cchild->GetComponent<Linker>());
    EXPECT_EQ(cchild->LocalPosition(), Vector3(1, 2, 3));
    EXPECT_TRUE(ca->IsActiveAndEnabled());

    // Writing to the copy must leave the original's 7 alone.
    ca->value = 9;
    EXPECT_EQ(a.value, 7);
    // A second clone gets its own child, not the one made for the first.
    GameObject& second = GameObject::Instantiate(root);
    EXPECT_NE(second.GetComponent<Linker>()->target.Get(), cchild);
}

// Only mid is deactivated, but leaf counts as inactive too because its parent is. That leaves root
// as the one active Linker.
TEST(Lookup, ComponentsInChildrenAndParentsHonourInactive) {
    Engine engine;
    auto& root = GameObject::Create("Root");
    auto& mid = GameObject::Create("Mid");
    auto& leaf = GameObject::Create("Leaf");
    mid.transform().SetParent(&root.transform());
    leaf.transform().SetParent(&mid.transform());
    root.AddComponent<Linker>().value = 1;
    leaf.AddComponent<Linker>().value = 3;
    mid.SetActive(false);

    EXPECT_EQ(root.GetComponentsInChildren<Linker>().size(), 1u);
    EXPECT_EQ(root.GetComponentsInChildren<Linker>(true).size(), 2u);
    // The search begins at leaf itself, so passing true finds leaf's own 3, while the default
    // climbs past both inactive objects to root's 1.
    EXPECT_EQ(leaf.GetComponentInParent<Linker>()->value, 1) << "inactive objects are skipped";
    EXPECT_EQ(leaf.GetComponentInParent<Linker>(true)->value, 3);
    EXPECT_EQ(GameObject::FindObjectsOfType<Linker>().size(), 1u);
    EXPECT_EQ(GameObject::Find("Root/Mid/Leaf"), nullptr) << "inactive objects are not found";
    mid.SetActive(true);
    EXPECT_EQ(GameObject::Find("Root/Mid/Leaf"), &leaf);
    // A bare name finds an object at any depth; a path spells out its parents.
    EXPECT_EQ(GameObject::Find("Leaf"), &leaf);
    leaf.SetTag("Player");
    EXPECT_EQ(GameObject::FindWithTag("Player"), &leaf);
}

TEST(DontDestroyOnLoad, SurvivesSingleLoads) {
    Engine engine;
    SceneManager::SetBuildList({"One", "Two"});
    // Each load creates one object named after the scene, such as "In One", which shows later
    // whether that scene is still there.
    SceneManager::SetBuilder(
        [](Scene scene, const std::string& path) { GameObject::Create("In " + path, scene); });
    SceneManager::LoadScene("One");
    // Created after the load, so it starts out among scene One's objects and would go with them if
    // it were not moved.
    auto& keeper = GameObject::Create("Keeper");
    Object::DontDestroyOnLoad(&keeper);
    Ref<GameObject> inOne(GameObject::Find("In One"));
    SceneManager::LoadScene("Two");
    // Empty straight after LoadScene returns, with no frame in between.
    EXPECT_FALSE(inOne);
    EXPECT_EQ(GameObject::Find("Keeper"), &keeper);
    EXPECT_EQ(keeper.scene(), SceneManager::DontDestroyOnLoadScene());
    // The scene that holds the kept objects is not part of the count.
    EXPECT_EQ(SceneManager::SceneCount(), 1);
}

} // namespace
