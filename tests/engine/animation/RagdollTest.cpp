// The shipped characters as physics: dropped on the ground with their joints driven towards the
// animated Idle pose, they stay in one piece for 10 s, nothing flies off, joints keep to their
// limits and the bodies come to rest instead of jittering.
#include "RigFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace engine;
using rigtest::Character;

namespace {

// The widest turn a joint's limits allow, all three axes at their extremes together. Compared
// with the whole angle of the joint's rotation, it needs no particular decomposition into axes.
float WidestTurn(const ConfigurableJoint& j) {
    float x = std::max(std::fabs(j.LowAngularXLimit().limit), std::fabs(j.HighAngularXLimit().limit));
    float y = j.AngularYLimit().limit, z = j.AngularZLimit().limit;
    return std::sqrt(x * x + y * y + z * z);
}

struct Part {
    const char* character;
    Rigidbody* body;
    ConfigurableJoint* joint; // null for the hips
    Vector3 restInConnected;  // the joint's pivot in the connected body's frame
};

struct Measures {
    float topSpeed = 0, topAngularSpeed = 0, worstGap = 0, worstOverLimit = -180;
    float settledSpeed = 0, settledAngularSpeed = 0;
};

struct RagdollTest : rigtest::RigFixture {};

TEST_F(RagdollTest, DroppedCharactersFollowingIdleStayInOnePieceAndComeToRest) {
    constexpr float STEP = 0.01f, SECONDS = 10.0f, SETTLED_AFTER = 8.0f;
    Ground();
    std::vector<Part> parts;
    const char* prefabs[] = {"characters/hero/Hero", "characters/enemy/Enemy", "characters/hostage/Hostage"};
    float x = 0;
    for (const char* prefab : prefabs) {
        Character c = Spawn(prefab, {x, 0.3f, 0});
        x += 3;
        ASSERT_TRUE(c.animated && c.physical) << prefab;
        IgnoreSelfCollisions(c);
        EXPECT_EQ(Follow(c).Count(), size_t(RigBuilder::BODY_COUNT - 1)) << prefab;
        EXPECT_TRUE(c.animated->IsInState("Idle"));
        for (Rigidbody* body : c.physical->gameObject().GetComponentsInChildren<Rigidbody>()) {
            body->SetDrag(1.0f); // as the game's characters have: a body holding its pose settles
            auto* joint = body->gameObject().GetComponent<ConfigurableJoint>();
            Vector3 rest =
                joint
                    ? joint->ConnectedBody()->transform().InverseTransformPoint(body->transform().Position())
                    : Vector3();
            parts.push_back({prefab, body, joint, rest});
        }
    }
    ASSERT_EQ(parts.size(), 3u * RigBuilder::BODY_COUNT);

    Measures m;
    for (int step = 0; step < int(SECONDS / STEP); ++step) {
        engine.Frame(STEP);
        bool settled = float(step + 1) * STEP > SETTLED_AFTER;
        for (const Part& p : parts) {
            float speed = p.body->Velocity().Magnitude(), spin = p.body->AngularVelocity().Magnitude();
            m.topSpeed = std::max(m.topSpeed, speed);
            m.topAngularSpeed = std::max(m.topAngularSpeed, spin);
            if (settled) {
                m.settledSpeed = std::max(m.settledSpeed, speed);
                m.settledAngularSpeed = std::max(m.settledAngularSpeed, spin);
            }
            if (!p.joint) continue;
            Vector3 pivot = p.joint->ConnectedBody()->transform().TransformPoint(p.restInConnected);
            m.worstGap = std::max(m.worstGap, Vector3::Distance(pivot, p.body->transform().Position()));
            float turn = Quaternion::Angle(p.joint->CurrentJointRotation(), Quaternion::Identity());
            m.worstOverLimit = std::max(m.worstOverLimit, turn - WidestTurn(*p.joint));
        }
    }
    std::printf("top speed %.2f m/s, top spin %.2f rad/s, widest joint gap %.4f m, closest to a joint's "
                "widest turn %.2f deg, "
                "after %.0f s: speed %.4f m/s, spin %.4f rad/s\n",
                m.topSpeed, m.topAngularSpeed, m.worstGap, m.worstOverLimit, SETTLED_AFTER, m.settledSpeed,
                m.settledAngularSpeed);
    EXPECT_LT(m.topSpeed, 8.0f) << "nothing is flung off";
    EXPECT_LT(m.worstGap, 0.03f) << "the joints hold the bodies together";
    EXPECT_LT(m.worstOverLimit, 0.0f) << "the joints keep within their limits";
    // Joints at their full stiffness hold the characters standing; what remains is a tremble of
    // well under a degree from step to step.
    EXPECT_LT(m.settledSpeed, 0.3f) << "the bodies come to rest";
    EXPECT_LT(m.settledAngularSpeed, 3.0f) << "the bodies do not jitter";
    for (const Part& p : parts)
        EXPECT_GT(p.body->transform().Position().y, 0.0f) << p.character << ": above the ground";
}

} // namespace
