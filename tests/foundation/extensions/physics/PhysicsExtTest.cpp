/*
 * Checks the physics helpers against a live engine: timed moves of a kinematic body, setting up a
 * ConfigurableJoint as a character joint, target rotations in local and world space, and raycasts
 * from a screen point. Each test builds its objects in a fresh engine owned by the fixture. The
 * moves advance only as engine.Frame runs fixed steps, while the joint and camera helpers are
 * checked straight after the call.
 */
#include "foundation/extensions/physics/BodyExt.h"
#include "foundation/extensions/physics/CameraExt.h"
#include "foundation/extensions/physics/ConfigurableJointExt.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

using namespace quorvel::Extensions;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Adds nothing to Behaviour; it exists so that the moves can be handed a component as their host.
class Host : public engine::Behaviour {};

class PhysicsExtTest : public ::testing::Test {
protected:
    // Each call creates a new object, so the two kinds of move in one test do not start from each
    // other's end position.
    engine::Rigidbody& KinematicBody() {
        auto& go = engine::GameObject::Create("Lift");
        auto& body = go.AddComponent<engine::Rigidbody>();
        body.SetIsKinematic(true);
        return body;
    }
    engine::Engine engine;
    // Must stay below engine: members are initialised in declaration order, and the object has to
    // be created while the engine exists.
    Host& host = engine::GameObject::Create("Host").AddComponent<Host>();
};

TEST_F(PhysicsExtTest, MovesReachThePointInEvenStepsThenComplete) {
    for (bool physicsMove : {true, false}) {
        engine::Rigidbody& body = KinematicBody();
        int completed = 0;
        const Vector3 to(1, 0, 0);
        // 0.05 s at the 0.01 s fixed step: five shares of 0.2.
        if (physicsMove)
            BodyExt::MoveToPoint(body, host, to, 0.05f, [&] { ++completed; });
        else
            BodyExt::MoveToPointKinematic(body, host, to, 0.05f, [&] { ++completed; });
        // A frame of 0.02 s holds two fixed steps of 0.01 s. The direct move has covered 2 x 0.2 =
        // 0.4 by then, and the physics move shows only the first share, 0.2.
        engine.Frame(0.02f);
        // A physics move lands at the end of the next step, so it trails the direct one by a step.
        EXPECT_NEAR(body.transform().Position().x, physicsMove ? 0.2f : 0.4f, 1e-4f)
            << "two steps in; physics move " << physicsMove;
        EXPECT_EQ(completed, 0);
        // Four more steps make six in all, one more than the five shares, which gives the trailing
        // physics move the step it needs to land.
        engine.Frame(0.04f);
        EXPECT_NEAR(body.transform().Position().x, 1.0f, 1e-4f);
        EXPECT_EQ(completed, 1);
        // Time goes on after the end to prove that the callback fires once and is not repeated.
        engine.Frame(0.04f);
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(PhysicsExtTest, CharacterJointSetUp) {
    auto& go = engine::GameObject::Create("Arm");
    go.AddComponent<engine::Rigidbody>();
    auto& joint = go.AddComponent<engine::ConfigurableJoint>();
    // The drive starts with a spring of 100, a damper of 5 and a force limit of 50. The setup has
    // to keep the first two and lift only the limit to infinity, so none of these may equal a
    // value the setup would write itself.
    joint.SetSlerpDrive({100, 5, 50});
    ConfigurableJointExt::SetupAsCharacterJoint(joint);
    using M = engine::ConfigurableJointMotion;
    for (M m : {joint.XMotion(), joint.YMotion(), joint.ZMotion()})
        EXPECT_EQ(m, M::Locked);
    for (M m : {joint.AngularXMotion(), joint.AngularYMotion(), joint.AngularZMotion()})
        EXPECT_EQ(m, M::Limited);
    EXPECT_TRUE(std::isinf(joint.BreakForce()));
    EXPECT_TRUE(std::isinf(joint.BreakTorque()));
    EXPECT_EQ(joint.GetRotationDriveMode(), engine::RotationDriveMode::Slerp);
    EXPECT_EQ(joint.SlerpDrive().positionSpring, 100);
    EXPECT_EQ(joint.SlerpDrive().positionDamper, 5);
    EXPECT_TRUE(std::isinf(joint.SlerpDrive().maximumForce));
}

TEST_F(PhysicsExtTest, TargetRotationsAndTheirMisuseMessages) {
    auto& go = engine::GameObject::Create("Bone");
    go.AddComponent<engine::Rigidbody>();
    auto& joint = go.AddComponent<engine::ConfigurableJoint>();
    const Quaternion turn = Quaternion::Euler(0, 30, 0);
    // Covers the four pairings of joint space and helper. The two that match log nothing; the two
    // that do not must log their exact message and still set the target.
    struct Case {
        bool worldJoint, localForm;
        const char* error; // null: none
    } cases[] = {
        {false, true, nullptr},
        {true, false, nullptr},
        {true, true,
         "SetTargetRotationLocal should not be used with joints that are configured in world space. For "
         "world "
         "space joints, use SetTargetRotation."},
        {false, false,
         "SetTargetRotation must be used with joints that are configured in world space. For local space "
         "joints, use SetTargetRotationLocal."},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps an error from an earlier pairing out of the count.
        engine::LogCapture log;
        joint.SetConfiguredInWorldSpace(c.worldJoint);
        // The joint is shared by all cases, so the target is reset; otherwise the rotation left by
        // the previous case would satisfy the check below.
        joint.SetTargetRotation(Quaternion::Identity());
        // Default axes make the joint frame the identity, so the target is the turn undone.
        if (c.localForm)
            ConfigurableJointExt::SetTargetRotationLocal(joint, turn, Quaternion::Identity());
        else
            ConfigurableJointExt::SetTargetRotation(joint, turn, Quaternion::Identity());
        const Quaternion expected = Quaternion::Inverse(turn);
        // A quaternion and its negation describe the same rotation, so the dot product may be 1 or
        // -1. Taking the absolute value accepts both.
        EXPECT_NEAR(std::abs(Quaternion::Dot(joint.TargetRotation(), expected)), 1.0f, 1e-5f)
            << "it goes on after a misuse";
        if (c.error)
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error));
        else
            EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    }
}

TEST_F(PhysicsExtTest, ScreenPointRaycastsHitWhatTheCameraSees) {
    auto& camera = engine::GameObject::Create("Camera").AddComponent<engine::Camera>();
    auto& wall = engine::GameObject::Create("Wall");
    wall.transform().SetPosition({0, 0, 10});
    wall.AddComponent<engine::BoxCollider>();
    // Layer 8 is matched by the mask 1 << 8 and missed by 1 << 9, which the masked casts below
    // rely on.
    wall.SetLayer(8);
    const engine::Vector2 centre(engine::Screen::Width() / 2.0f, engine::Screen::Height() / 2.0f);

    engine::RaycastHit hit;
    EXPECT_TRUE(CameraExt::RaycastFromScreenpoint(camera, centre, hit, 100));
    EXPECT_EQ(hit.collider->gameObject().Name(), "Wall");
    // The camera looks along +Z from the origin, and the near face of the wall centred at 10 is
    // half a unit closer, at 9.5. That is also why a range of 5 falls short.
    EXPECT_NEAR(hit.point.z, 9.5f, 1e-3f);
    EXPECT_FALSE(CameraExt::RaycastFromScreenpoint(camera, centre, hit, 5)) << "out of range";
    EXPECT_FALSE(CameraExt::RaycastFromScreenpoint(camera, centre, hit, 100, 1 << 9)) << "masked out";
    EXPECT_TRUE(CameraExt::RaycastFromScreenpoint(camera, centre, hit, 100, 1 << 8, true))
        << "no UI under the pointer";
    EXPECT_FALSE(CameraExt::RaycastFromScreenpoint(camera, {0, 0}, hit, 100))
        << "the corner sees past the wall";

    // The caller owns the buffer and the return value says how many entries were filled. Four
    // slots leave room to notice a surplus hit, since only one wall stands in the way.
    std::array<engine::RaycastHit, 4> hits;
    EXPECT_EQ(CameraExt::RaycastFromScreenpointAll(camera, centre, hits, 100), 1);
    EXPECT_EQ(CameraExt::RaycastFromScreenpointAll(camera, centre, hits, 100, 1 << 9), 0);
}

} // namespace
