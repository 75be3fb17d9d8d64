#include "PhysicsFixture.h"

#include <cmath>
#include <vector>

using namespace engine;

using BodyTest = PhysicsFixture;

TEST_F(BodyTest, BoxesAndCapsulesFallAndComeToRestOnTheGround) {
    Ground();
    Rigidbody& box = Box({0, 3, 0});
    auto& capsuleObject = GameObject::Create("Capsule");
    capsuleObject.transform().SetPosition({3, 2, 0});
    auto& capsule = capsuleObject.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.25f);
    capsule.SetHeight(1.0f);
    capsule.SetDirection(0); // lying along X
    Rigidbody& rod = capsuleObject.AddComponent<Rigidbody>();

    Step(20);
    EXPECT_LT(box.Velocity().y, -1.0f); // falling
    EXPECT_LT(box.transform().Position().y, 3.0f);
    Step(400);
    EXPECT_NEAR(box.transform().Position().y, 0.5f, 0.03f);
    EXPECT_NEAR(rod.transform().Position().y, 0.25f, 0.03f);
    EXPECT_LT(box.Velocity().Magnitude(), 0.05f);
    EXPECT_TRUE(box.IsSleeping());
}

// One step of dt = 0.01 s on a 2 kg body without gravity or drag.
TEST_F(BodyTest, EachForceModeChangesVelocityByItsRule) {
    struct Case {
        ForceMode mode;
        float expected; // velocity along x after one step for a push of 10
    } cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * STEP},
        {ForceMode::Acceleration, 10.0f * STEP},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Rigidbody& rb = Box({0, 10, 0}, 2.0f);
        rb.SetUseGravity(false);
        rb.SetDrag(0);
        rb.SetAngularDrag(0);
        Step(); // the body enters the world
        rb.AddForce({10, 0, 0}, c.mode);
        Step();
        EXPECT_NEAR(rb.Velocity().x, c.expected, 1e-4f);
        Step(); // nothing more is added
        EXPECT_NEAR(rb.Velocity().x, c.expected, 1e-4f);
        Object::DestroyImmediate(&rb.gameObject());
    }
}

TEST_F(BodyTest, TorqueAndForceAtPositionTurnTheBody) {
    Rigidbody& spun = Ball({0, 10, 0});
    spun.SetUseGravity(false);
    spun.SetAngularDrag(0);
    Rigidbody& pushed = Ball({5, 10, 0});
    pushed.SetUseGravity(false);
    pushed.SetAngularDrag(0);
    Step();
    spun.AddTorque({0, 2, 0}, ForceMode::VelocityChange);
    pushed.AddForceAtPosition({0, 0, 1}, {5.5f, 10, 0}, ForceMode::Impulse);
    Step();
    EXPECT_NEAR(spun.AngularVelocity().y, 2.0f, 1e-4f);
    EXPECT_NEAR(pushed.Velocity().z, 1.0f, 1e-4f);
    // r x J = (0.5, 0, 0) x (0, 0, 1) = (0, -0.5, 0); a solid ball of radius 0.5 has I = 0.1.
    EXPECT_NEAR(pushed.AngularVelocity().y, -5.0f, 1e-3f);
}

TEST_F(BodyTest, MaxAngularVelocityCapsTheSpin) {
    Rigidbody& rb = Ball({0, 10, 0});
    rb.SetUseGravity(false);
    rb.SetAngularDrag(0);
    rb.SetMaxAngularVelocity(3.0f);
    Step();
    rb.AddTorque({0, 50, 0}, ForceMode::VelocityChange);
    Step();
    EXPECT_NEAR(rb.AngularVelocity().Magnitude(), 3.0f, 1e-3f);
}

TEST_F(BodyTest, ExplosionPushesAwayFromTheCentreAndFadesWithDistance) {
    Rigidbody& near = Ball({1, 0, 0});
    Rigidbody& far = Ball({0, 0, 3});
    Rigidbody& outside = Ball({0, 0, -6});
    for (Rigidbody* rb : {&near, &far, &outside})
        rb->SetUseGravity(false);
    Step();
    for (Rigidbody* rb : {&near, &far, &outside})
        rb->AddExplosionForce(10, {0, 0, 0}, 5, 0, ForceMode::Impulse);
    Step();
    EXPECT_NEAR(near.Velocity().x, 10 * (1 - 1.0f / 5), 1e-3f);
    EXPECT_NEAR(far.Velocity().z, 10 * (1 - 3.0f / 5), 1e-3f);
    EXPECT_EQ(outside.Velocity(), Vector3::Zero());
}

TEST_F(BodyTest, FreezesAndKinematicBodiesStayPut) {
    Ground();
    Rigidbody& frozen = Box({0, 3, 0});
    frozen.SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    Rigidbody& kinematic = Box({3, 3, 0});
    kinematic.SetIsKinematic(true);
    Step(50);
    EXPECT_FLOAT_EQ(frozen.transform().Position().y, 3.0f);
    EXPECT_FLOAT_EQ(kinematic.transform().Position().y, 3.0f);
    frozen.AddTorque({5, 5, 5}, ForceMode::VelocityChange);
    Step();
    EXPECT_EQ(frozen.AngularVelocity(), Vector3::Zero());
}

TEST_F(BodyTest, TransformMovedByCodeMovesTheBodyAndKinematicMoveCarriesVelocity) {
    Rigidbody& rb = Box({0, 10, 0});
    rb.SetUseGravity(false);
    Step();
    rb.transform().SetPosition({5, 1, 0});
    Step();
    EXPECT_NEAR(rb.Position().x, 5.0f, 1e-5f);
    EXPECT_NEAR(rb.Position().y, 1.0f, 1e-5f);

    Rigidbody& mover = Box({0, 0, 10});
    mover.SetIsKinematic(true);
    Rigidbody& hit = Ball({1.1f, 0, 10}, 0.5f);
    hit.SetUseGravity(false);
    Step();
    for (int i = 0; i < 20; ++i) {
        mover.MovePosition(mover.Position() + Vector3{0.05f, 0, 0});
        Step();
    }
    EXPECT_NEAR(mover.transform().Position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(mover.Velocity().x, 5.0f, 1e-3f);
    EXPECT_GT(hit.Velocity().x, 1.0f); // pushed out of the way
}

TEST_F(BodyTest, ChildCollidersMakeOneCompoundBody) {
    Ground();
    auto& root = GameObject::Create("Dumbbell");
    root.transform().SetPosition({0, 2, 0});
    for (float x : {-1.0f, 1.0f}) {
        auto& end = GameObject::Create("End");
        end.transform().SetParent(&root.transform(), false);
        end.transform().SetLocalPosition({x, 0, 0});
        end.AddComponent<SphereCollider>().SetRadius(0.25f);
    }
    Rigidbody& rb = root.AddComponent<Rigidbody>();
    Step(300);
    for (SphereCollider* s : root.GetComponentsInChildren<SphereCollider>())
        EXPECT_EQ(s->AttachedRigidbody(), &rb);
    EXPECT_NEAR(rb.transform().Position().y, 0.25f, 0.03f);
    EXPECT_NEAR(std::fabs(rb.transform().Position().x), 0.0f, 0.05f);
}

namespace {
std::vector<Vector3> RunPile() {
    Engine engine;
    auto& ground = GameObject::Create("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().SetSize({20, 1, 20});
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 12; ++i) {
        auto& go = GameObject::Create("Piece");
        go.transform().SetPosition(
            {0.1f * static_cast<float>(i % 3), 1.0f + 1.1f * static_cast<float>(i), 0.05f * i});
        go.transform().SetRotation(Quaternion::Euler(7.0f * i, 13.0f * i, 3.0f * i));
        if (i % 2)
            go.AddComponent<BoxCollider>();
        else
            go.AddComponent<SphereCollider>();
        bodies.push_back(&go.AddComponent<Rigidbody>());
    }
    engine.RunHeadless(300, 0.01f);
    std::vector<Vector3> out;
    for (Rigidbody* rb : bodies)
        out.push_back(rb->transform().Position());
    return out;
}
} // namespace

TEST(PhysicsDeterminism, SameRunTwiceGivesIdenticalPositions) {
    std::vector<Vector3> first = RunPile();
    std::vector<Vector3> second = RunPile();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i], second[i]) << "body " << i;
}
