/*
 * Checks delayed actions that run on a behaviour, and helpers that walk, turn and search object
 * trees. The routine tests schedule an action on a host, step the engine with Frame and read from
 * a list of names when it ran. The remaining tests build small trees by hand and look at the
 * result at once. Each test has its own engine, constructed before the first object.
 */
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "foundation/extensions/ComponentExt.h"
#include "foundation/extensions/NodeExt.h"
#include "foundation/extensions/RoutineExt.h"
#include "foundation/extensions/VectorExt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quorvel::Extensions;

namespace {

// Adds nothing to Behaviour; the routines just need one to run on.
class Host : public engine::Behaviour {};
// An empty component type for the search helpers to find.
class Marker : public engine::Behaviour {};

class RoutineExtTest : public ::testing::Test {
protected:
    // Must be declared before host: members are initialised in declaration order, and host's
    // initialiser already creates an object.
    engine::Engine engine;
    Host& host = engine::GameObject::Create("host").AddComponent<Host>();
    std::vector<std::string> calls;

    // Runs frames of 0.25 s and reports the frame (1-based) in which `what` was first recorded.
    int FrameOf(const std::string& what, int frames = 8) {
        // Looks through calls after each frame, so f is the first frame that shows the entry.
        // Something recorded before the call would be reported as frame 1, and -1 means it did not
        // come within the given frames.
        for (int f = 1; f <= frames; ++f) {
            engine.Frame(0.25f);
            for (auto& c : calls)
                if (c == what) return f;
        }
        return -1;
    }
};

TEST_F(RoutineExtTest, WaitForFramesWithNoFramesRunsInsideTheCall) {
    RoutineExt::WaitForFrames(host, 0, [&] { calls.push_back("now"); });
    EXPECT_EQ(calls, std::vector<std::string>{"now"});
    // A negative count is treated like 0: the action runs before the call returns.
    RoutineExt::WaitForFrames(host, -3, [&] { calls.push_back("negative"); });
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(RoutineExtTest, DelaysCountFramesAndScaledSeconds) {
    // With frames of 0.25 s, the one-frame wait ends in frame 1, the 0.5 s wait in frame 2 and the
    // three-frame wait in frame 3. None of them runs inside the scheduling call.
    RoutineExt::WaitForFrames(host, 3, [&] { calls.push_back("frames"); });
    RoutineExt::WaitForFrame(host, [&] { calls.push_back("frame"); });
    RoutineExt::WaitForSeconds(host, 0.5f, [&] { calls.push_back("seconds"); });
    // Without an instruction to wait for, the action runs in the next frame, like WaitForFrame.
    RoutineExt::CustomInstruction(
        host, [&] { calls.push_back("custom"); }, nullptr);
    EXPECT_TRUE(calls.empty());
    engine.Frame(0.25f);
    EXPECT_EQ(calls, (std::vector<std::string>{"frame", "custom"}));
    engine.Frame(0.25f);
    EXPECT_EQ(calls.back(), "seconds");
    engine.Frame(0.25f);
    EXPECT_EQ(calls.back(), "frames");
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(RoutineExtTest, EndOfFrameRunsInTheSameFrame) {
    RoutineExt::WaitEndOfFrame(host, [&] { calls.push_back("end"); });
    engine.Frame(0.25f);
    EXPECT_EQ(calls, std::vector<std::string>{"end"});
}

TEST_F(RoutineExtTest, SlowMotionStretchesSecondsDelays) {
    // At half speed a frame of 0.25 s adds 0.125 scaled seconds, so 0.5 s takes four frames
    // instead of two.
    engine::Time::SetTimeScale(0.5f);
    RoutineExt::WaitForSeconds(host, 0.5f, [&] { calls.push_back("seconds"); });
    EXPECT_EQ(FrameOf("seconds"), 4);
}

TEST_F(RoutineExtTest, ADeactivatedHostDropsThePendingAction) {
    RoutineExt::WaitForFrames(host, 2, [&] { calls.push_back("late"); });
    engine.Frame(0.25f);
    // One frame before the action is due. Four more frames then show that it is dropped and not
    // merely late.
    host.gameObject().SetActive(false);
    EXPECT_EQ(FrameOf("late", 4), -1);
}

TEST(NodeExtTest, ChildrenAreWalkedLastToFirst) {
    engine::Engine engine;
    auto& root = engine::GameObject::Create("root");
    for (const char* name : {"a", "b", "c"})
        engine::GameObject::Create(name).transform().SetParent(&root.transform());
    std::string order;
    for (engine::Transform& child : NodeExt::GetAllChilds(root.transform()))
        order += child.gameObject().Name();
    EXPECT_EQ(order, "cba");

    NodeExt::AllChildrensSetActive(root.transform(), false);
    for (size_t i = 0; i < root.transform().ChildCount(); ++i)
        EXPECT_FALSE(root.transform().GetChild(i).gameObject().ActiveSelf());

    // Re-parenting while walking is safe: the walk reads the child list afresh.
    auto& other = engine::GameObject::Create("other");
    // Each step takes a child out of root's list. Going from the last to the first leaves the
    // positions of the remaining ones unchanged.
    for (engine::Transform& child : NodeExt::GetAllChilds(root.transform()))
        child.SetParent(&other.transform());
    EXPECT_EQ(root.transform().ChildCount(), 0u);
    EXPECT_EQ(other.transform().ChildCount(), 3u);
}

TEST(NodeExtTest, DirectionsRotationsAndUprightness) {
    engine::Engine engine;
    auto& a = engine::GameObject::Create("a");
    auto& b = engine::GameObject::Create("b");
    a.transform().SetPosition({1, 0, 0});
    b.transform().SetPosition({1, 2, 3});
    // The plain difference (1, 2, 3) - (1, 0, 0), not scaled to unit length.
    EXPECT_EQ(NodeExt::DirectionTo(a.transform(), b.transform()), engine::Vector3(0, 2, 3));
    EXPECT_NEAR(VectorExt::DownDot(a.transform()), 1.0f, 1e-6f);
    // Half a turn about the forward axis points the object's down upwards, which flips the sign of
    // DownDot.
    a.transform().SetRotation(engine::Quaternion::AngleAxis(180, engine::Vector3::Forward()));
    EXPECT_NEAR(VectorExt::DownDot(a.transform()), -1.0f, 1e-6f);
    engine::Quaternion local = engine::Quaternion::AngleAxis(30, engine::Vector3::Up());
    // a is still turned by 180 degrees, so the way back has a real rotation to undo.
    engine::Quaternion world = NodeExt::TransformQuaternion(a.transform(), local);
    EXPECT_TRUE(
        engine::Quaternion::Approximately(NodeExt::InverseTransformQuaternion(a.transform(), world), local));
}

TEST(ComponentExtTest, CachesOnlyEmptyFields) {
    engine::Engine engine;
    auto& root = engine::GameObject::Create("root");
    auto& child = engine::GameObject::Create("child");
    child.transform().SetParent(&root.transform());
    Marker& inChild = child.AddComponent<Marker>();

    engine::Ref<Marker> one;
    EXPECT_FALSE(ComponentExt::Cache(one, root)) << "Cache looks at the object itself only";
    EXPECT_EQ(ComponentExt::CacheInChildrens(one, root).Get(), &inChild);
    // A fresh search would meet root's own marker first, as all[0] shows below. Keeping inChild
    // therefore proves that a set field is not searched again.
    Marker& onRoot = root.AddComponent<Marker>();
    ComponentExt::CacheInChildrens(one, root);
    EXPECT_EQ(one.Get(), &inChild) << "a set field is kept";

    child.SetActive(false);
    std::vector<engine::Ref<Marker>> all;
    EXPECT_TRUE(ComponentExt::CacheInChildrens(all, root));
    ASSERT_EQ(all.size(), 2u) << "inactive children count";
    EXPECT_EQ(all[0].Get(), &onRoot);
}

} // namespace
