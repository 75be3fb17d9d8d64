#include "engine/core/Transform.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

struct TransformFixture : ::testing::Test {
    Engine engine;
    GameObject& parent = GameObject::Create("Parent");
    GameObject& child = GameObject::Create("Child");
    TransformFixture() {
        parent.transform().SetPosition({10, 0, 0});
        parent.transform().SetRotation(Quaternion::Euler(0, 90, 0));
        parent.transform().SetLocalScale({2, 2, 2});
        child.transform().SetPosition({10, 0, 5});
    }
};

TEST_F(TransformFixture, SetParentKeepsWorldPoseOrLocalValues) {
    child.transform().SetParent(&parent.transform(), true);
    ExpectNear(child.transform().Position(), {10, 0, 5});
    // Parent faces +X after 90 degrees about Y; a point 5 ahead in world Z is 2.5 to its left.
    ExpectNear(child.transform().LocalPosition(), {-2.5f, 0, 0});
    ExpectNear(child.transform().LossyScale(), {1, 1, 1});

    auto& other = GameObject::Create("Other");
    other.transform().SetLocalPosition({1, 0, 0});
    other.transform().SetParent(&parent.transform(), false);
    ExpectNear(other.transform().LocalPosition(), {1, 0, 0});
    ExpectNear(other.transform().Position(), {10, 0, -2});
}

TEST_F(TransformFixture, PointsAndDirectionsRoundTrip) {
    child.transform().SetParent(&parent.transform());
    Vector3 p{3, -1, 4};
    ExpectNear(parent.transform().InverseTransformPoint(parent.transform().TransformPoint(p)), p);
    ExpectNear(parent.transform().TransformDirection(Vector3::Forward()), Vector3::Right());
    ExpectNear(parent.transform().TransformVector(Vector3::Forward()), Vector3(2, 0, 0));
    ExpectNear(parent.transform().Forward(), Vector3::Right());
}

TEST_F(TransformFixture, MovingAParentMovesChildren) {
    child.transform().SetParent(&parent.transform());
    uint64_t before = child.transform().ChangeStamp();
    parent.transform().SetPosition({0, 0, 0});
    ExpectNear(child.transform().Position(), {0, 0, 5});
    EXPECT_GT(child.transform().ChangeStamp(), before);
}

TEST_F(TransformFixture, LookAtFacesTheTarget) {
    child.transform().LookAt(parent.transform());
    ExpectNear(child.transform().Forward(), Vector3(0, 0, -1));
}

TEST_F(TransformFixture, RefusesCyclesAndKeepsSiblingOrder) {
    LogCapture log;
    child.transform().SetParent(&parent.transform());
    parent.transform().SetParent(&child.transform());
    EXPECT_EQ(parent.transform().Parent(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);

    auto& second = GameObject::Create("Second");
    second.transform().SetParent(&parent.transform());
    EXPECT_EQ(second.transform().GetSiblingIndex(), 1);
    second.transform().SetAsFirstSibling();
    EXPECT_EQ(&parent.transform().GetChild(0), &second.transform());
    EXPECT_EQ(parent.transform().Find("Child"), &child.transform());
    EXPECT_EQ(parent.transform().Find("Nope"), nullptr);
}

TEST_F(TransformFixture, ReparentingUnderAnInactiveParentDeactivates) {
    parent.SetActive(false);
    EXPECT_TRUE(child.ActiveInHierarchy());
    child.transform().SetParent(&parent.transform());
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
}

} // namespace

// World values are worked out when read: writes that nobody reads in between must still move
// every descendant's stamp and change flag on.
TEST_F(TransformFixture, DescendantsSeeEveryAncestorWriteEvenUnread) {
    auto& grandchild = GameObject::Create("Grandchild");
    child.transform().SetParent(&parent.transform());
    grandchild.transform().SetParent(&child.transform());
    Transform& tip = grandchild.transform();
    uint64_t seen = tip.ChangeStamp();
    tip.SetHasChanged(false);
    EXPECT_FALSE(tip.HasChanged());
    parent.transform().SetPosition({1, 2, 3});     // marks the tip
    child.transform().SetLocalPosition({0, 1, 0}); // the tip is already marked
    uint64_t now = tip.ChangeStamp();
    EXPECT_GT(now, seen);
    EXPECT_TRUE(tip.HasChanged());
    tip.SetHasChanged(false);
    EXPECT_EQ(tip.ChangeStamp(), now);
    EXPECT_FALSE(tip.HasChanged());
    child.transform().SetLocalPosition({0, 2, 0});
    EXPECT_GT(tip.ChangeStamp(), now);
    EXPECT_TRUE(tip.HasChanged());
    ExpectNear(tip.Position(), child.transform().TransformPoint(tip.LocalPosition()));
}

// Deeper than the stack could hold if world values were worked out, or the tree taken down, by
// recursion.
TEST(TransformDeepChain, WorldValuesAndDestructionOfAVeryDeepChain) {
    constexpr int DEPTH = 100000;
    Engine engine;
    engine.SuspendLifecycle(); // only transforms matter here
    // Built from the tip up, so that each step is cheap: the new object takes the chain so far.
    auto build = [] {
        std::vector<GameObject*> chain(DEPTH);
        for (int i = DEPTH - 1; i >= 0; --i) {
            chain[i] = &GameObject::Create("Link");
            chain[i]->transform().SetLocalPosition({0, 1, 0});
            if (i + 1 < DEPTH) chain[i + 1]->transform().SetParent(&chain[i]->transform(), false);
        }
        return chain;
    };
    std::vector<GameObject*> chain = build();
    Transform& root = chain.front()->transform();
    Transform& tip = chain.back()->transform();
    root.SetPosition({5, 0, 0});
    EXPECT_EQ(tip.Position(), Vector3(5, DEPTH - 1, 0));
    for (GameObject* link : chain) // every node written, then the tip read
        link->transform().SetLocalPosition({0, 2, 0});
    EXPECT_EQ(tip.Position(), Vector3(0, 2.0f * DEPTH, 0));
    engine.ResumeLifecycle();
    Ref<GameObject> tipRef(tip.gameObject());
    Object::Destroy(&root.gameObject());
    engine.Frame(0.01f);
    EXPECT_FALSE(tipRef);
    engine.SuspendLifecycle();
    build(); // and one left for the engine to take down at the end
    engine.ResumeLifecycle();
}
