/*
 * Runs small scenes through the physics world and checks where bodies end up and how fast they
 * move. Most tests place objects with the fixture's Box, Ball and Ground, then call Step to
 * advance time by 0.01 s a step and read the results from the body or its transform. A new body
 * enters the world on a step, so tests that push a body step once before applying the force and
 * once more before reading the velocity. The last test builds its own engine and loads its scene
 * from JSON content instead.
 */
#include "PhysicsFixture.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/SceneManager.h"
#include "tests/support/TempContent.h"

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
    // Lying down, the capsule rests with its centre one radius, 0.25 m, above the ground. Standing
    // up it would rest at half its height, 0.5 m, so the check below also proves the direction is
    // used.
    capsule.SetDirection(0); // lying along X
    Rigidbody& rod = capsuleObject.AddComponent<Rigidbody>();

    // Twenty steps are 0.2 s, enough for about 2 m/s of free fall, and the box is still well above
    // the ground.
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
    // For 2 kg and a push of 10, the rows give 0.05, 0.1, 5 and 10 m/s. Force and Acceleration
    // scale with the step, and Force and Impulse divide by the mass.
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
        // The next case places its box at the same spot, so this one has to be gone at once or the
        // two would overlap.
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
    // VelocityChange leaves inertia out, so the spin about y becomes 2 rad/s directly.
    spun.AddTorque({0, 2, 0}, ForceMode::VelocityChange);
    // The point lies 0.5 m from the centre along x, so one impulse both moves and turns the ball.
    // With a mass of 1 kg the velocity gained along z is 1 m/s.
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
    // Asks for 50 rad/s, far above the cap of 3, and the next step must bring it down to the cap.
    rb.AddTorque({0, 50, 0}, ForceMode::VelocityChange);
    Step();
    EXPECT_NEAR(rb.AngularVelocity().Magnitude(), 3.0f, 1e-3f);
}

TEST_F(BodyTest, ExplosionPushesAwayFromTheCentreAndFadesWithDistance) {
    // The balls lie in different directions, so that a push along the wrong axis would show. Their
    // centres are 1, 3 and 6 m from the blast, whose radius is 5 m.
    Rigidbody& near = Ball({1, 0, 0});
    Rigidbody& far = Ball({0, 0, 3});
    Rigidbody& outside = Ball({0, 0, -6});
    for (Rigidbody* rb : {&near, &far, &outside})
        rb->SetUseGravity(false);
    Step();
    for (Rigidbody* rb : {&near, &far, &outside})
        rb->AddExplosionForce(10, {0, 0, 0}, 5, 0, ForceMode::Impulse);
    Step();
    // The push falls off linearly with the distance between centres: 10 * (1 - 1/5) = 8 m/s for
    // the near ball and 10 * (1 - 3/5) = 4 m/s for the far one.
    EXPECT_NEAR(near.Velocity().x, 10 * (1 - 1.0f / 5), 1e-3f);
    EXPECT_NEAR(far.Velocity().z, 10 * (1 - 3.0f / 5), 1e-3f);
    // Beyond the radius nothing is applied, so the comparison can be exact.
    EXPECT_EQ(outside.Velocity(), Vector3::Zero());
}

TEST_F(BodyTest, FreezesAndKinematicBodiesStayPut) {
    Ground();
    Rigidbody& frozen = Box({0, 3, 0});
    // Movement along x and z stays free; just the fall and the rotation are blocked.
    frozen.SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    Rigidbody& kinematic = Box({3, 3, 0});
    kinematic.SetIsKinematic(true);
    Step(50);
    EXPECT_FLOAT_EQ(frozen.transform().Position().y, 3.0f);
    EXPECT_FLOAT_EQ(kinematic.transform().Position().y, 3.0f);
    // A direct change of spin must be refused too, not just the turning that contacts cause.
    frozen.AddTorque({5, 5, 5}, ForceMode::VelocityChange);
    Step();
    EXPECT_EQ(frozen.AngularVelocity(), Vector3::Zero());
}

TEST_F(BodyTest, TransformMovedByCodeMovesTheBodyAndKinematicMoveCarriesVelocity) {
    Rigidbody& rb = Box({0, 10, 0});
    rb.SetUseGravity(false);
    Step();
    // Writing the transform moves the body on the next step. Gravity is off, so the height read
    // back is the one written.
    rb.transform().SetPosition({5, 1, 0});
    Step();
    EXPECT_NEAR(rb.Position().x, 5.0f, 1e-5f);
    EXPECT_NEAR(rb.Position().y, 1.0f, 1e-5f);

    Rigidbody& mover = Box({0, 0, 10});
    mover.SetIsKinematic(true);
    // The box reaches to x = 0.5 and the ball starts at 1.1 - 0.5 = 0.6, leaving a gap of 0.1 m
    // that the mover closes in two steps.
    Rigidbody& hit = Ball({1.1f, 0, 10}, 0.5f);
    hit.SetUseGravity(false);
    Step();
    for (int i = 0; i < 20; ++i) {
        // Each move of 0.05 m in a 0.01 s step amounts to 5 m/s, and twenty of them cover 1 m. The
        // kinematic body must report that velocity for the contact to push the ball along.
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
        // False keeps the local pose instead of the world one; the line after sets the offset from
        // the root.
        end.transform().SetParent(&root.transform(), false);
        end.transform().SetLocalPosition({x, 0, 0});
        end.AddComponent<SphereCollider>().SetRadius(0.25f);
    }
    // The body is added after the children, on an object with no collider of its own, and must
    // still gather both spheres.
    Rigidbody& rb = root.AddComponent<Rigidbody>();
    Step(300);
    for (SphereCollider* s : root.GetComponentsInChildren<SphereCollider>())
        EXPECT_EQ(s->AttachedRigidbody(), &rb);
    // The root rests at the radius of the end spheres, which shows that they carry it. The two
    // ends balance, so x stays near 0.
    EXPECT_NEAR(rb.transform().Position().y, 0.25f, 0.03f);
    EXPECT_NEAR(std::fabs(rb.transform().Position().x), 0.0f, 0.05f);
}

// A collider moved to another parent at run time belongs to the nearest body above it from then
// on: a static piece put under a body moves with it, a part taken off a body stays behind.
TEST_F(BodyTest, ColliderReparentedAtRunTimeBelongsToItsNewBody) {
    // Without gravity the bodies hang at y = 10 until they are given a velocity, so the heights
    // measured below change by that alone.
    auto body = [](const char* name, float x) -> Rigidbody& {
        auto& go = GameObject::Create(name);
        go.transform().SetPosition({x, 10, 0});
        go.AddComponent<SphereCollider>().SetRadius(0.2f);
        Rigidbody& rb = go.AddComponent<Rigidbody>();
        rb.SetUseGravity(false);
        return rb;
    };
    Rigidbody& a = body("A", 0);
    Rigidbody& b = body("B", 5);
    auto& piece = GameObject::Create("Piece");
    piece.transform().SetPosition({0, 9, 0});
    auto& box = piece.AddComponent<BoxCollider>();
    box.SetSize({0.2f, 0.2f, 0.2f});
    Step();
    ASSERT_EQ(box.AttachedRigidbody(), nullptr);

    // The rows run in sequence, and each starts from the parent the one before left: from static
    // to A, from A to B, from B back to static.
    struct Move {
        Transform* parent;
        Rigidbody* expected;
    } moves[] = {{&a.transform(), &a}, {&b.transform(), &b}, {nullptr, nullptr}};
    for (const Move& m : moves) {
        SCOPED_TRACE(m.expected ? m.expected->gameObject().Name() : "root");
        // True keeps the world position, so the piece does not jump to its new parent. Under B it
        // hangs 5 m to the side.
        piece.transform().SetParent(m.parent, true);
        Step();
        EXPECT_EQ(box.AttachedRigidbody(), m.expected);
        // Every body moves up 1 m; the piece goes with its own body, or stays.
        float before = box.WorldBounds().center.y;
        // Both bodies rise in all three cases, so a piece still tied to its former body would move
        // with the wrong one or fail to stay behind. 2 m/s over 50 steps of 0.01 s is 1 m.
        a.SetVelocity({0, 2, 0});
        b.SetVelocity({0, 2, 0});
        Step(50);
        a.SetVelocity({0, 0, 0});
        b.SetVelocity({0, 0, 0});
        EXPECT_NEAR(box.WorldBounds().center.y - before, m.expected ? 1.0f : 0.0f, 0.02f);
        // The transform is checked besides the collider's bounds, since the two could drift apart.
        // The box is centred on its object, so one starting height serves both.
        EXPECT_NEAR(piece.transform().Position().y - before, m.expected ? 1.0f : 0.0f, 0.02f);
    }
}

// The solver keeps the impulses of the last step to start the next one; a body made very light
// must not receive the impulse that held up its old weight.
TEST_F(BodyTest, MassChangedWhileRestingKeepsTheBodyAtRest) {
    Ground();
    Rigidbody& box = Box({0, 0.5f, 0}, 10.0f);
    Step(100);
    // Holding 10 kg takes an impulse of about 10 * 9.81 * 0.01 = 0.98 N s a step. Given unchanged
    // to a body of 1e-6 kg, that would mean a speed near a million m/s.
    box.SetMass(1e-6f);
    Step(20);
    EXPECT_NEAR(box.transform().Position().y, 0.5f, 0.05f);
    EXPECT_LT(box.Velocity().Magnitude(), 0.5f);
}

TEST(BodyContentTest, MassFromContentIsClampedAsSetMassClampsIt) {
    Engine engine;
    TempContent content{{
        {"scenes/Main.scene.json", R"({"objects": [
          {"name": "Ground", "position": [0, -0.5, 0],
           "components": [{"type": "BoxCollider", "fields": {"_size": [40, 1, 40]}}]},
          {"name": "Zero", "position": [0, 2, 0],
           "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "fields": {"_mass": 0}}]},
          {"name": "Negative", "position": [3, 2, 0],
           "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "fields": {"_mass": -5}}]}
        ]})"},
        {"build.json", R"({"scenes": ["scenes/Main.scene.json"]})"},
    }};
    AssetDatabase db(content.Dir());
    // Has to come before LoadScene, which finds Main through the loading installed here.
    db.InstallSceneLoading();
    SceneManager::LoadScene("Main");
    // Two seconds are ample for the fall of 1.5 m, which takes about 0.55 s.
    engine.RunHeadless(200, 0.01f);
    for (const char* name : {"Zero", "Negative"}) {
        SCOPED_TRACE(name);
        GameObject* go = GameObject::Find(name);
        ASSERT_NE(go, nullptr);
        // Zero and negative masses both end at the smallest allowed mass, so the bodies still fall
        // and collide like others.
        EXPECT_EQ(go->GetComponent<Rigidbody>()->Mass(), 1e-7f);
        EXPECT_NEAR(go->transform().Position().y, 0.5f, 0.05f); // fell, and rests on the ground
    }
}
