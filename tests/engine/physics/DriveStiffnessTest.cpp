// A drive is as stiff as content says: a light bone held against a steady torque turns by
// torque / spring, however small its inertia (a forearm, a hand), so a character's joints hold
// the pose they are given.
#include "PhysicsFixture.h"

#include "engine/core/Behaviour.h"
#include "engine/physics/ConfigurableJoint.h"

#include <cmath>

namespace {

class SteadyTorque : public engine::Behaviour {
public:
    engine::Vector3 torque;

protected:
    void FixedUpdate() override { GetComponent<engine::Rigidbody>()->AddTorque(torque); }
};

struct DriveStiffnessTest : PhysicsFixture {};

TEST_F(DriveStiffnessTest, ALightBodyTurnsByTorqueOverSpring) {
    engine::Physics::SetGravity({0, 0, 0});
    struct Case {
        float mass, spring, torque;
    } cases[] = {{1.0f, 100, 10}, {0.3f, 300, 30}, {5.0f, 50, 10}};
    for (const Case& c : cases) {
        engine::Rigidbody& bone = Box({0, 1, 0}, c.mass, 0, {0.1f, 0.5f, 0.1f});
        auto& joint = bone.gameObject().AddComponent<engine::ConfigurableJoint>();
        joint.SetAnchor({0, 0.25f, 0});
        for (auto m : {engine::ConfigurableJointMotion::Locked})
            joint.SetXMotion(m), joint.SetYMotion(m), joint.SetZMotion(m);
        engine::JointDrive drive;
        drive.positionSpring = c.spring;
        drive.positionDamper = c.spring / 10;
        joint.SetAngularXDrive(drive);
        joint.SetAngularYZDrive(drive);
        bone.gameObject().AddComponent<SteadyTorque>().torque = {c.torque, 0, 0};
        Step(300);
        float turned = engine::Quaternion::Angle(bone.transform().Rotation(), engine::Quaternion::Identity());
        float expected = c.torque / c.spring * 180.0f / 3.14159265f;
        EXPECT_NEAR(turned, expected, 0.15f * expected) << "mass " << c.mass << ", spring " << c.spring;
        engine::Object::DestroyImmediate(&bone.gameObject());
    }
    engine::Physics::SetGravity({0, -9.81f, 0});
}

} // namespace
