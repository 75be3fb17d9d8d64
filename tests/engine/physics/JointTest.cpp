#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/SpringJoint.h"

#include <functional>

#include <cmath>

using namespace engine;

using JointTest = PhysicsFixture;

namespace {

// The target a game computes to bring a local-space joint's body to local rotation `q`.
Quaternion TargetFor(const ConfigurableJoint& j, const Quaternion& q, const Quaternion& start) {
    Vector3 right = j.Axis().Normalized();
    Vector3 forward = Vector3::Cross(j.Axis(), j.SecondaryAxis()).Normalized();
    Vector3 up = Vector3::Cross(forward, right).Normalized();
    Quaternion w = Quaternion::LookRotation(forward, up);
    return w.Inverse() * q.Inverse() * start * w;
}

ConfigurableJoint& DrivenJoint(GameObject& go, Rigidbody* connected, const Vector3& axis,
                               const Vector3& secondary) {
    auto& j = go.AddComponent<ConfigurableJoint>();
    j.SetAxis(axis);
    j.SetSecondaryAxis(secondary);
    j.SetConnectedBody(connected);
    j.SetXMotion(ConfigurableJointMotion::Locked);
    j.SetYMotion(ConfigurableJointMotion::Locked);
    j.SetZMotion(ConfigurableJointMotion::Locked);
    j.SetAngularXDrive({500, 20, std::numeric_limits<float>::max()});
    j.SetAngularYZDrive({500, 20, std::numeric_limits<float>::max()});
    return j;
}

// A weightless ball jointed to the world about X, 5 m up.
ConfigurableJoint& FloatingJointAboutX(GameObject& go) {
    go.transform().SetPosition({0, 5, 0});
    go.AddComponent<SphereCollider>();
    go.AddComponent<Rigidbody>().SetUseGravity(false);
    return DrivenJoint(go, nullptr, {1, 0, 0}, {0, 1, 0});
}

} // namespace

TEST_F(JointTest, DriveSettlesAtATargetOf30DegreesAboutTheJointAxis) {
    struct Case {
        Vector3 axis, secondary;
        Vector3 parentEuler; // the connected body's rotation
        RotationDriveMode mode;
    } cases[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 0}, RotationDriveMode::XYAndZ},
        {{0, 0, 1}, {0, 1, 0}, {0, 0, 0}, RotationDriveMode::XYAndZ},
        {{0, 1, 0}, {1, 0, 0}, {20, 40, 0}, RotationDriveMode::Slerp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "axis " << c.axis.x << c.axis.y << c.axis.z);
        auto& parentObject = GameObject::Create("Parent");
        parentObject.transform().SetPosition({0, 5, 0});
        parentObject.transform().SetRotation(Quaternion::Euler(c.parentEuler));
        parentObject.AddComponent<BoxCollider>().SetSize({0.3f, 0.3f, 0.3f});
        Rigidbody& parent = parentObject.AddComponent<Rigidbody>();
        parent.SetIsKinematic(true);
        auto& boneObject = GameObject::Create("Bone");
        boneObject.transform().SetParent(&parentObject.transform(), false);
        boneObject.transform().SetLocalPosition({0, -0.6f, 0});
        auto& capsule = boneObject.AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.1f);
        capsule.SetHeight(0.8f);
        Rigidbody& bone = boneObject.AddComponent<Rigidbody>();
        bone.SetUseGravity(false);
        ConfigurableJoint& j = DrivenJoint(boneObject, &parent, c.axis, c.secondary);
        j.SetAnchor({0, 0.5f, 0});
        j.SetRotationDriveMode(c.mode);
        j.SetSlerpDrive({500, 20, std::numeric_limits<float>::max()});
        Quaternion start = boneObject.transform().LocalRotation();
        Quaternion goal = Quaternion::AngleAxis(30, c.axis) * start;
        j.SetTargetRotation(TargetFor(j, goal, start));
        Step(300);
        EXPECT_LT(Quaternion::Angle(boneObject.transform().LocalRotation(), goal), 1.0f);
        EXPECT_LT(bone.AngularVelocity().Magnitude(), 0.05f);
        Object::DestroyImmediate(&parentObject);
    }
}

TEST_F(JointTest, TargetRotationAboutXTurnsTheBodyTheOtherWay) {
    // Documents the convention: J = AngleAxis(a, X) means a body rotation of -a about the axis.
    auto& go = GameObject::Create("Bone");
    ConfigurableJoint& j = FloatingJointAboutX(go);
    j.SetTargetRotation(Quaternion::AngleAxis(30, {1, 0, 0}));
    Step(300);
    EXPECT_LT(Quaternion::Angle(go.transform().Rotation(), Quaternion::AngleAxis(-30, {1, 0, 0})), 1.0f);
    EXPECT_LT(Quaternion::Angle(j.CurrentJointRotation(), j.TargetRotation()), 1.0f);
}

TEST_F(JointTest, AngularLimitHoldsAgainstTheDrive) {
    auto& go = GameObject::Create("Bone");
    ConfigurableJoint& j = FloatingJointAboutX(go);
    j.SetAngularXMotion(ConfigurableJointMotion::Limited);
    j.SetLowAngularXLimit({-10, 0, 0});
    j.SetHighAngularXLimit({10, 0, 0});
    j.SetTargetRotation(Quaternion::AngleAxis(40, {1, 0, 0}));
    Step(300);
    EXPECT_NEAR(Quaternion::Angle(go.transform().Rotation(), Quaternion::Identity()), 10.0f, 1.5f);
}

// A knee limited to [-130, 5]: the drive reaches a bend inside the limits and stops at the limit
// the other way. The limits bound the same joint angle that SetTargetRotation sets.
TEST_F(JointTest, AsymmetricLimitsBoundTheJointAngleTheTargetUses) {
    struct Case {
        float target, expected;
    } cases[] = {{-60, -60}, {60, 5}, {-150, -130}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        auto& go = GameObject::Create("Knee");
        ConfigurableJoint& j = FloatingJointAboutX(go);
        j.SetAngularXMotion(ConfigurableJointMotion::Limited);
        j.SetLowAngularXLimit({-130, 0, 0});
        j.SetHighAngularXLimit({5, 0, 0});
        j.SetTargetRotation(Quaternion::AngleAxis(c.target, {1, 0, 0}));
        Step(400);
        Quaternion q = j.CurrentJointRotation();
        if (q.w < 0) q = Quaternion(-q.x, -q.y, -q.z, -q.w); // the same rotation, angle in (-180, 180]
        float angle = 2.0f * std::atan2(q.x, q.w) * Mathf::RAD2DEG;
        EXPECT_NEAR(angle, c.expected, 2.0f);
        Object::DestroyImmediate(&go);
    }
}

TEST_F(JointTest, JointBrokenByForceNotifiesOnceAndGoes) {
    struct Case {
        float breakForce;
        bool breaks;
    } cases[] = {{5.0f, true}, {50.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.breakForce);
        Rigidbody& box = Box({0, 5, 0}); // 1 kg: gravity pulls on the joint with 9.81 N
        auto& joint = box.gameObject().AddComponent<FixedJoint>();
        joint.SetBreakForce(c.breakForce);
        int notices = 0;
        float seen = 0;
        joint.onJointBreak.Add([&](float f) {
            ++notices;
            seen = f;
        });
        Ref<FixedJoint> ref(joint);
        Step(50);
        EXPECT_EQ(notices, c.breaks ? 1 : 0);
        EXPECT_EQ(ref.Empty(), c.breaks);
        if (c.breaks) {
            EXPECT_GT(seen, c.breakForce);
            EXPECT_LT(box.transform().Position().y, 4.5f);
        } else {
            EXPECT_NEAR(box.transform().Position().y, 5.0f, 0.01f);
        }
        Object::DestroyImmediate(&box.gameObject());
    }
}

TEST_F(JointTest, DestroyingAJointAtRunTimeLetsTheBodyGo) {
    Rigidbody& box = Box({0, 5, 0});
    auto& joint = box.gameObject().AddComponent<FixedJoint>();
    Step(20);
    EXPECT_NEAR(box.transform().Position().y, 5.0f, 0.01f);
    Object::Destroy(&joint);
    Step(50);
    EXPECT_LT(box.transform().Position().y, 4.5f);
}

TEST_F(JointTest, SpringJointPullsTheBodyBackWithinItsRange) {
    auto& anchorObject = GameObject::Create("Balancer");
    anchorObject.transform().SetPosition({0, 5, 0});
    Rigidbody& anchor = anchorObject.AddComponent<Rigidbody>();
    anchor.SetIsKinematic(true);
    Rigidbody& body = Ball({2, 5, 0}, 0.25f);
    body.SetUseGravity(false);
    auto& spring = body.gameObject().AddComponent<SpringJoint>();
    spring.SetAutoConfigureConnectedAnchor(false);
    spring.SetConnectedBody(&anchor);
    spring.SetSpring(100);
    spring.SetDamper(5);
    spring.SetMaxDistance(0.5f);
    Step(400);
    float distance = Vector3::Distance(body.transform().Position(), anchorObject.transform().Position());
    EXPECT_LT(distance, 0.5f + 0.05f);
    // Moving the balancer drags the body after it.
    anchor.MovePosition({0, 8, 0});
    Step(400);
    EXPECT_NEAR(body.transform().Position().y, 8.0f, 0.6f);
}

// A jointed pair queues its two bodies for a filter refresh; destroying the pair before the next
// step must not leave the world holding them (a level restart destroys and rebuilds characters).
TEST_F(JointTest, DestroyingAJointedPairBeforeTheStepLeavesNothingBehind) {
    auto build = [] {
        auto& root = GameObject::Create("Pair");
        root.transform().SetPosition({0, 5, 0});
        root.AddComponent<BoxCollider>();
        Rigidbody& parent = root.AddComponent<Rigidbody>();
        auto& child = GameObject::Create("Child");
        child.transform().SetParent(&root.transform(), false);
        child.transform().SetLocalPosition({0, -1, 0});
        child.AddComponent<SphereCollider>();
        child.AddComponent<Rigidbody>();
        DrivenJoint(child, &parent, {1, 0, 0}, {0, 1, 0});
        return &root;
    };
    GameObject* first = build();
    first->GetComponent<BoxCollider>()->WorldBounds(); // builds the joint and queues the refresh
    Object::DestroyImmediate(first);
    GameObject* second = build();
    Object::DestroyImmediate(build()); // and one destroyed before it was ever flushed
    EXPECT_GT(second->GetComponent<BoxCollider>()->WorldBounds().Size().x, 0.0f);
    Step(10);
    EXPECT_TRUE(second->transform().Find("Child")->GetComponent<Rigidbody>() != nullptr);
}

namespace {
// A box hanging by a fixed joint from a kinematic anchor off to the side and turned, so that a
// frame kept relative to the anchor means a very different place in the world.
struct Hanging {
    GameObject* anchor;
    Rigidbody* box;
    Vector3 start;
};
Hanging HangFromAnchor(const Vector3& at) {
    auto& anchor = GameObject::Create("Anchor");
    anchor.transform().SetPosition(at + Vector3(0, 1.5f, 0));
    anchor.transform().SetRotation(Quaternion::Euler(0, 70, 30));
    anchor.AddComponent<SphereCollider>().SetRadius(0.2f);
    Rigidbody& a = anchor.AddComponent<Rigidbody>();
    a.SetIsKinematic(true);
    auto& boxObject = GameObject::Create("Box");
    boxObject.transform().SetPosition(at);
    boxObject.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
    Rigidbody& box = boxObject.AddComponent<Rigidbody>();
    boxObject.AddComponent<FixedJoint>().SetConnectedBody(&a);
    return {&anchor, &box, at};
}
} // namespace

// A dismembered part's joint loses its connected body: the joint then holds the part where it is
// in the world, rather than reading the frame it had on the dead body as a world frame.
TEST_F(JointTest, JointWhoseConnectedBodyIsDestroyedHoldsItsBodyWhereItIs) {
    struct Case {
        const char* name;
        bool deactivateFirst; // the anchor's object goes inactive before it is destroyed
    } cases[] = {{"destroyed", false}, {"deactivated, then destroyed", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hanging h = HangFromAnchor({6, 5, -4});
        Step(20);
        if (c.deactivateFirst) {
            h.anchor->SetActive(false);
            Step();
        }
        Object::Destroy(h.anchor);
        Step(100);
        EXPECT_LT(Vector3::Distance(h.box->transform().Position(), h.start), 0.05f);
        EXPECT_LT(h.box->Velocity().Magnitude(), 0.1f);
        ASSERT_NE(h.box->GetComponent<FixedJoint>(), nullptr);
        EXPECT_EQ(h.box->GetComponent<FixedJoint>()->ConnectedBody(), nullptr);
        Object::DestroyImmediate(&h.box->gameObject());
    }
}

TEST_F(JointTest, JointIsRebuiltWhenItsConnectedBodyComesBack) {
    Hanging h = HangFromAnchor({0, 5, 0});
    Step(20);
    h.anchor->SetActive(false);
    Step(10); // the box falls freely meanwhile
    EXPECT_LT(h.box->transform().Position().y, h.start.y - 0.01f);
    h.anchor->SetActive(true);
    Step(100);
    EXPECT_LT(Vector3::Distance(h.box->transform().Position(), h.start), 0.05f);
    EXPECT_LT(h.box->Velocity().Magnitude(), 0.1f);
}

// Bullet reads a low limit above the high one as "free": such limits are swapped, a negative
// symmetric limit is read as its size, and either is said once in a warning.
TEST_F(JointTest, ReversedOrNegativeLimitsStillLimit) {
    struct Case {
        const char* name;
        std::function<void(ConfigurableJoint&)> limit;
        Quaternion target;
        const char* warning;
    } cases[] = {
        {"angular X low above high",
         [](ConfigurableJoint& j) {
             j.SetAngularXMotion(ConfigurableJointMotion::Limited);
             j.SetLowAngularXLimit({15, 0, 0});
             j.SetHighAngularXLimit({-15, 0, 0});
         },
         Quaternion::AngleAxis(40, {1, 0, 0}),
         "The low angular X limit of a ConfigurableJoint is above the high one; they were swapped."},
        {"negative angular Y limit",
         [](ConfigurableJoint& j) {
             j.SetAngularYMotion(ConfigurableJointMotion::Limited);
             j.SetAngularYLimit({-15, 0, 0});
         },
         Quaternion::AngleAxis(40, {0, 1, 0}), "A ConfigurableJoint limit is negative; its size was used."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        auto& go = GameObject::Create("Bone");
        ConfigurableJoint& j = FloatingJointAboutX(go);
        c.limit(j);
        j.SetTargetRotation(c.target);
        Step(300);
        EXPECT_NEAR(Quaternion::Angle(go.transform().Rotation(), Quaternion::Identity()), 15.0f, 1.5f);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning));
        Object::DestroyImmediate(&go);
    }
}
