// One NaN or infinity must never reach the simulation: every setter refuses it (one error line
// naming the setter, the old value kept), a collider placed at a non-finite pose stays out of the
// world, and a body whose motion overflowed anyway is put back and simulated again.
#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/SpringJoint.h"

#include <cmath>
#include <functional>
#include <limits>

using namespace engine;

using NonFiniteTest = PhysicsFixture;

namespace {

// NaN compares false with every number, so a plain range check such as x < 0 lets it through,
// while infinity does compare; the rows below use both.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();
// Only one component is bad, x here and y in Inf3, so a setter that looked at a single component
// would let one of them pass.
const Vector3 NaN3{NaN, 0, 0};
const Vector3 Inf3{0, Inf, 0};

// True only when all three components are finite. It serves where no exact value can be expected,
// such as the position of a body that is falling.
bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Every body the scene has, and the parts a setter may be called on.
struct Parts {
    // Both joints below connect to this body, so a bad value accepted by either one could spread
    // to it.
    Rigidbody* faller;    // dropped from 5 m, the body the setters are called on
    Rigidbody* neighbour; // resting on the ground against the faller's landing spot
    ConfigurableJoint* joint;
    SpringJoint* spring;
    BoxCollider* box;
    SphereCollider* sphere;
    CapsuleCollider* capsule;
    // The four objects that own the parts above. They are checked after the steps and destroyed at
    // the end of each row, which leaves the pointers of this struct dangling, so a new Parts is
    // filled for the next row.
    std::vector<GameObject*> objects;
};

} // namespace

// Each row makes one bad call in a freshly built scene, then checks three things in order: the
// call logged exactly one line, the old value can still be read, and twenty more steps leave the
// scene finite and the faller falling.
TEST_F(NonFiniteTest, EverySetterRefusesNonFiniteValuesAndKeepsTheOldOne) {
    struct Case {
        // Also the name expected in the error line, so it must match the engine's text exactly.
        // Setters named Joint here are reported that way even when called on a ConfigurableJoint.
        const char* setter;
        std::function<void(Parts&)> call;
        // Null for the force and torque calls, which have no stored value to read back; an empty
        // std::function tests as false, and the check is then skipped.
        std::function<bool(Parts&)> kept; // the old value is still there
    } cases[] = {
        {"Rigidbody.SetMass", [](Parts& s) { s.faller->SetMass(NaN); },
         [](Parts& s) { return s.faller->Mass() == 2.0f; }},
        {"Rigidbody.SetDrag", [](Parts& s) { s.faller->SetDrag(Inf); },
         [](Parts& s) { return s.faller->Drag() == 0.0f; }},
        {"Rigidbody.SetAngularDrag", [](Parts& s) { s.faller->SetAngularDrag(NaN); },
         [](Parts& s) { return s.faller->AngularDrag() == 0.05f; }},
        {"Rigidbody.SetVelocity", [](Parts& s) { s.faller->SetVelocity(NaN3); },
         [](Parts& s) { return Finite(s.faller->Velocity()); }},
        {"Rigidbody.SetAngularVelocity", [](Parts& s) { s.faller->SetAngularVelocity(Inf3); },
         [](Parts& s) { return Finite(s.faller->AngularVelocity()); }},
        {"Rigidbody.SetMaxAngularVelocity", [](Parts& s) { s.faller->SetMaxAngularVelocity(NaN); },
         [](Parts& s) { return s.faller->MaxAngularVelocity() == 7.0f; }},
        {"Rigidbody.SetSleepThreshold", [](Parts& s) { s.faller->SetSleepThreshold(NaN); },
         [](Parts& s) { return s.faller->SleepThreshold() == 0.005f; }},
        {"Rigidbody.SetPosition", [](Parts& s) { s.faller->SetPosition(NaN3); },
         [](Parts& s) { return Finite(s.faller->transform().Position()); }},
        {"Rigidbody.SetRotation", [](Parts& s) { s.faller->SetRotation(Quaternion(NaN, 0, 0, 1)); },
         [](Parts& s) { return std::isfinite(s.faller->transform().Rotation().x); }},
        {"Rigidbody.MovePosition", [](Parts& s) { s.faller->MovePosition(Inf3); },
         [](Parts& s) { return Finite(s.faller->transform().Position()); }},
        {"Rigidbody.MoveRotation", [](Parts& s) { s.faller->MoveRotation(Quaternion(0, Inf, 0, 1)); },
         [](Parts& s) { return std::isfinite(s.faller->transform().Rotation().y); }},
        {"Rigidbody.AddForce", [](Parts& s) { s.faller->AddForce(NaN3, ForceMode::Impulse); }, nullptr},
        {"Rigidbody.AddRelativeForce", [](Parts& s) { s.faller->AddRelativeForce(Inf3); }, nullptr},
        {"Rigidbody.AddTorque", [](Parts& s) { s.faller->AddTorque(NaN3, ForceMode::VelocityChange); },
         nullptr},
        {"Rigidbody.AddRelativeTorque", [](Parts& s) { s.faller->AddRelativeTorque(Inf3); }, nullptr},
        {"Rigidbody.AddForceAtPosition",
         [](Parts& s) {
             // The force is finite and only the point is NaN, so checking the first argument alone
             // would not be enough.
             s.faller->AddForceAtPosition({0, 1, 0}, NaN3);
         },
         nullptr},
        {"Rigidbody.AddExplosionForce",
         [](Parts& s) {
             // Only the last argument is bad; the strength, centre and radius before it are
             // finite.
             s.faller->AddExplosionForce(100, {0, 0, 0}, 10, NaN);
         },
         nullptr},
        {"Joint.SetAnchor", [](Parts& s) { s.joint->SetAnchor(NaN3); },
         [](Parts& s) { return s.joint->Anchor() == Vector3::Zero(); }},
        {"Joint.SetConnectedAnchor", [](Parts& s) { s.joint->SetConnectedAnchor(Inf3); },
         [](Parts& s) { return Finite(s.joint->ConnectedAnchor()); }},
        {"Joint.SetAxis", [](Parts& s) { s.joint->SetAxis(NaN3); },
         [](Parts& s) { return s.joint->Axis() == Vector3(1, 0, 0); }},
        {"Joint.SetBreakForce", [](Parts& s) { s.joint->SetBreakForce(NaN); },
         [](Parts& s) { return s.joint->BreakForce() == Inf; }},
        {"Joint.SetBreakTorque", [](Parts& s) { s.joint->SetBreakTorque(NaN); },
         [](Parts& s) { return s.joint->BreakTorque() == Inf; }},
        {"ConfigurableJoint.SetSecondaryAxis", [](Parts& s) { s.joint->SetSecondaryAxis(Inf3); },
         [](Parts& s) { return s.joint->SecondaryAxis() == Vector3(0, 1, 0); }},
        {"ConfigurableJoint.SetTargetRotation",
         [](Parts& s) { s.joint->SetTargetRotation(Quaternion(NaN, 0, 0, 1)); },
         [](Parts& s) { return s.joint->TargetRotation() == Quaternion::Identity(); }},
        {"ConfigurableJoint.SetAngularXDrive",
         [](Parts& s) {
             // The bad value is the damper, yet the check reads the spring: it must still be 0 and
             // not 500, which shows that a drive is refused whole and its finite members are not
             // taken either.
             s.joint->SetAngularXDrive({500, NaN, 1e3f});
         },
         [](Parts& s) { return s.joint->AngularXDrive().positionSpring == 0.0f; }},
        {"ConfigurableJoint.SetSlerpDrive",
         [](Parts& s) {
             s.joint->SetSlerpDrive({Inf, 1, 1e3f});
         },
         [](Parts& s) { return s.joint->SlerpDrive().positionSpring == 0.0f; }},
        {"ConfigurableJoint.SetLowAngularXLimit",
         [](Parts& s) {
             // The first member is the limit itself, the one the check reads back as 0.
             s.joint->SetLowAngularXLimit({NaN, 0, 0});
         },
         [](Parts& s) { return s.joint->LowAngularXLimit().limit == 0.0f; }},
        {"ConfigurableJoint.SetLinearLimit",
         [](Parts& s) {
             s.joint->SetLinearLimit({Inf, 0, 0});
         },
         [](Parts& s) { return s.joint->LinearLimit().limit == 0.0f; }},
        {"SpringJoint.SetSpring", [](Parts& s) { s.spring->SetSpring(NaN); },
         [](Parts& s) { return s.spring->Spring() == 10.0f; }},
        {"SpringJoint.SetDamper", [](Parts& s) { s.spring->SetDamper(Inf); },
         [](Parts& s) { return s.spring->Damper() == 0.2f; }},
        {"SpringJoint.SetMinDistance", [](Parts& s) { s.spring->SetMinDistance(NaN); },
         [](Parts& s) { return s.spring->MinDistance() == 0.0f; }},
        {"SpringJoint.SetMaxDistance", [](Parts& s) { s.spring->SetMaxDistance(NaN); },
         [](Parts& s) { return s.spring->MaxDistance() == 0.0f; }},
        {"SpringJoint.SetTolerance", [](Parts& s) { s.spring->SetTolerance(Inf); },
         [](Parts& s) { return s.spring->Tolerance() == 0.025f; }},
        {"BoxCollider.SetSize", [](Parts& s) { s.box->SetSize(NaN3); },
         [](Parts& s) { return s.box->Size() == Vector3::One(); }},
        {"BoxCollider.SetCenter", [](Parts& s) { s.box->SetCenter(Inf3); },
         [](Parts& s) { return s.box->Center() == Vector3::Zero(); }},
        {"SphereCollider.SetRadius", [](Parts& s) { s.sphere->SetRadius(NaN); },
         [](Parts& s) { return s.sphere->Radius() == 0.5f; }},
        {"SphereCollider.SetCenter", [](Parts& s) { s.sphere->SetCenter(NaN3); },
         [](Parts& s) { return s.sphere->Center() == Vector3::Zero(); }},
        {"CapsuleCollider.SetRadius", [](Parts& s) { s.capsule->SetRadius(Inf); },
         [](Parts& s) { return s.capsule->Radius() == 0.5f; }},
        {"CapsuleCollider.SetHeight", [](Parts& s) { s.capsule->SetHeight(NaN); },
         [](Parts& s) { return s.capsule->Height() == 2.0f; }},
        {"Physics.SetGravity",
         [](Parts&) {
             // Gravity belongs to the whole world and not to one row's objects, so a value let
             // through here would outlive the row.
             Physics::SetGravity({0, NaN, 0});
         },
         [](Parts&) { return Physics::Gravity() == Vector3(0, -9.81f, 0); }},
    };
    // Built once and left out of each row's object list, so the same ground serves the whole
    // table.
    Ground();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setter);
        Parts s;
        // Mass 2 differs from the default box's 1 kg, so the SetMass row can tell the kept value
        // from a reset to the default.
        s.faller = &Box({0, 5, 0}, 2.0f);
        // The faller spans x from -0.5 to 0.5 and this box starts at 0.1, so the two would overlap
        // in x when the faller comes down.
        s.neighbour = &Box({0.6f, 0.5f, 0});
        s.box = s.faller->GetComponent<BoxCollider>();
        auto& jointed = GameObject::Create("Jointed");
        jointed.transform().SetPosition({5, 3, 0});
        s.sphere = &jointed.AddComponent<SphereCollider>();
        jointed.AddComponent<Rigidbody>();
        s.joint = &jointed.AddComponent<ConfigurableJoint>();
        s.joint->SetConnectedBody(s.faller);
        auto& sprung = GameObject::Create("Sprung");
        sprung.transform().SetPosition({-5, 3, 0});
        s.capsule = &sprung.AddComponent<CapsuleCollider>();
        sprung.AddComponent<Rigidbody>();
        s.spring = &sprung.AddComponent<SpringJoint>();
        s.spring->SetConnectedBody(s.faller);
        s.objects = {&s.faller->gameObject(), &s.neighbour->gameObject(), &jointed, &sprung};
        // Stepping before the call means the bad value meets bodies that are already being
        // simulated, not ones still being set up.
        Step(2);

        // Opened after the setup and its steps, so that the line count below covers the tested
        // call alone.
        LogCapture log;
        c.call(s);
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(
            log.Contains(LogLevel::Error, std::string("Non-finite value refused by ") + c.setter + "."));
        if (c.kept) {
            EXPECT_TRUE(c.kept(s));
        }
        // A value stored in spite of the error line would show only once the solver used it, hence
        // more steps after the checks on the call itself.
        Step(20);
        // Nothing went NaN, and the faller is still simulated: it keeps falling.
        for (GameObject* go : s.objects)
            EXPECT_TRUE(Finite(go->transform().Position())) << go->Name();
        // It started at 5 m, so a body that had dropped out of the simulation would hang above
        // this height although its position was finite.
        EXPECT_LT(s.faller->transform().Position().y, 4.9f);
        EXPECT_TRUE(Finite(s.faller->Velocity()));
        // The next row builds its bodies at the same places, so leftovers would collide with them.
        for (GameObject* go : s.objects)
            Object::DestroyImmediate(go);
    }
}

TEST_F(NonFiniteTest, PhysicMaterialRefusesNonFiniteValues) {
    PhysicMaterial material;
    LogCapture log;
    material.SetDynamicFriction(NaN);
    material.SetStaticFriction(Inf);
    material.SetBounciness(NaN);
    EXPECT_EQ(material.DynamicFriction(), 0.6f);
    EXPECT_EQ(material.StaticFriction(), 0.6f);
    EXPECT_EQ(material.Bounciness(), 0.0f);
    // One error for each of the three refused calls; the text is then checked for just one of
    // them.
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Non-finite value refused by PhysicMaterial.SetStaticFriction."));
}

// A static collider at a NaN position or scale would put NaN bounds in the broadphase, after
// which rays miss everything every few steps.
TEST_F(NonFiniteTest, ColliderAtANonFinitePoseStaysOutAndRaysStillHit) {
    struct Case {
        const char* name;
        // Position and scale go bad separately: in the last row the position {3, 0, 0} is finite
        // and off the ray, so the scale alone has to keep the collider out.
        Vector3 position, scale;
    } cases[] = {
        {"NaN position", NaN3, {1, 1, 1}},
        {"infinite position", Inf3, {1, 1, 1}},
        {"NaN scale", {3, 0, 0}, {1, NaN, 1}},
    };
    // The one collider the ray along +z should meet while the others are bad. It stays for all the
    // rows, its near face at z 4.5.
    auto& target = GameObject::Create("Target");
    target.transform().SetPosition({0, 0, 5});
    target.AddComponent<BoxCollider>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        auto& bad = GameObject::Create("Bad");
        // The pose is bad before the collider is added, so this collider never has a finite pose
        // to join the world with.
        bad.transform().SetPosition(c.position);
        bad.transform().SetLocalScale(c.scale);
        bad.AddComponent<BoxCollider>();
        // And one that goes bad after it joined the world.
        auto& later = GameObject::Create("Later");
        later.transform().SetPosition({-3, 0, 0});
        later.AddComponent<SphereCollider>();
        // This step lets the sphere join at a finite pose; without it, the sphere would only
        // repeat the case of the box above.
        Step();
        later.transform().SetPosition(c.position);
        later.transform().SetLocalScale(c.scale);
        // The misses come every few steps, so a single ray after one step could hit by luck.
        for (int i = 0; i < 20; ++i) {
            Step();
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit)) << "step " << i;
            EXPECT_EQ(&hit.collider->gameObject(), &target);
            // Exactly one hit shows that neither bad collider is reported along with the target.
            EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}).size(), 1u);
        }
        EXPECT_TRUE(
            log.Contains(LogLevel::Error, "A collider's pose is not finite; it is left out of physics."));
        // Asking a collider that was left out for its body must still work; its object has no
        // Rigidbody, so the answer is null.
        EXPECT_EQ(bad.GetComponent<BoxCollider>()->AttachedRigidbody(), nullptr);
        // Back at a finite pose, it is hit again.
        later.transform().SetPosition({0, 0, 2});
        // Both parts of the pose are restored, because which of them was bad depends on the row.
        later.transform().SetLocalScale({1, 1, 1});
        Step();
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
        // The sphere of radius 0.5 at z 2 is met at 1.5, in front of the target's face at 4.5, so
        // the hit proves that it rejoined the world.
        EXPECT_EQ(&hit.collider->gameObject(), &later);
        // This object still has its non-finite pose, so destroying it also covers removing a
        // collider that the world left out.
        Object::DestroyImmediate(&bad);
        Object::DestroyImmediate(&later);
    }
}

// Finite values can still overflow (a velocity change of 3e38 twice is infinite): Bullet then
// stops simulating the body for good. The world puts it back where it was before the step.
TEST_F(NonFiniteTest, BodyWhoseMotionOverflowedIsPutBackAndSimulated) {
    Ground();
    // It spans x from 0.7 to 1.7 and the other box from -0.5 to 0.5, so the two can rest side by
    // side without touching. The push below points towards it.
    Rigidbody& neighbour = Box({1.2f, 0.5f, 0});
    Rigidbody& body = Box({0, 3, 0});
    Step(2);
    // Taken after the settling steps and right before the push, so it is the place the body should
    // be put back to.
    Vector3 before = body.transform().Position();
    LogCapture log;
    // Each call is finite, so neither is refused. A float ends near 3.4e38, so the sum of 6e38
    // becomes infinite only once the two are added up.
    body.AddForce({3e38f, 0, 0}, ForceMode::VelocityChange);
    body.AddForce({3e38f, 0, 0}, ForceMode::VelocityChange);
    Step();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "A body's motion stopped being finite; it was put back."));
    EXPECT_TRUE(Finite(body.transform().Position()));
    // Being finite is not enough: the body has to be near its old place, not at some other finite
    // point such as the origin, which is about 3 m away.
    EXPECT_LT(Vector3::Distance(body.transform().Position(), before), 0.1f);
    Step(100);
    EXPECT_NEAR(body.transform().Position().y, 0.5f, 0.05f); // fell and landed: simulated again
    // The overflow must not have spread to the other body, which should still rest where it was.
    EXPECT_TRUE(Finite(neighbour.transform().Position()));
    EXPECT_NEAR(neighbour.transform().Position().y, 0.5f, 0.05f);
}
