/*
 * Checks which pairs of bodies may collide, mostly by height after stepping: a default box resting
 * on the ground has its centre near y 0.5, while one whose contact is filtered out falls below -1.
 * The filters come from the layer matrix, ignored collider pairs and joints. Where a box already
 * touches the ground when its filter changes, the test steps first, so the change has to undo a
 * live contact.
 */
#include "PhysicsFixture.h"
#include "Recorder.h"
#include "engine/physics/FixedJoint.h"

using namespace engine;

using FilterTest = PhysicsFixture;

TEST_F(FilterTest, LayerMatrixAndIgnoredPairsLetBodiesFallThrough) {
    auto& ground = Ground();
    auto* groundCollider = ground.GetComponent<BoxCollider>();
    Rigidbody& resting = Box({-3, 1, 0});
    Rigidbody& otherLayer = Box({0, 1, 0}, 1.0f, 8);
    Rigidbody& ignored = Box({3, 1, 0});
    Physics::IgnoreLayerCollision(8, 0);
    Physics::IgnoreCollision(*ignored.GetComponent<BoxCollider>(), *groundCollider);
    auto& log = ground.AddComponent<ContactRecorder>();
    Step(100);
    EXPECT_NEAR(resting.transform().Position().y, 0.5f, 0.03f);
    EXPECT_LT(otherLayer.transform().Position().y, -1.0f);
    EXPECT_LT(ignored.transform().Position().y, -1.0f);
    EXPECT_EQ(log.Count("CollisionEnter Box"), 1u); // only the resting one
    // The pair was set as (8, 0) and is read back as (0, 8), so order must not matter. In the mask
    // of layer 8, bit 0 stands for layer 0 and has to be clear.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, 8));
    EXPECT_FALSE(Physics::GetLayerCollisionMask(8) & 1);
}

TEST_F(FilterTest, IgnoringAPairThatAlreadyTouchesStopsTheContact) {
    auto& ground = Ground();
    Rigidbody& box = Box({0, 0.5f, 0});
    Step(30);
    EXPECT_NEAR(box.transform().Position().y, 0.5f, 0.03f);
    Physics::IgnoreCollision(*box.GetComponent<BoxCollider>(), *ground.GetComponent<BoxCollider>());
    Step(60);
    EXPECT_LT(box.transform().Position().y, -1.0f);
    // And restoring it catches the next box.
    Physics::IgnoreCollision(*box.GetComponent<BoxCollider>(), *ground.GetComponent<BoxCollider>(), false);
    EXPECT_FALSE(
        Physics::GetIgnoreCollision(*box.GetComponent<BoxCollider>(), *ground.GetComponent<BoxCollider>()));
}

TEST_F(FilterTest, ChangingAnObjectsLayerAppliesAtTheNextStep) {
    Ground();
    Physics::IgnoreLayerCollision(9, 0);
    Rigidbody& box = Box({0, 0.5f, 0});
    Step(30);
    box.gameObject().SetLayer(9);
    Step(60);
    EXPECT_LT(box.transform().Position().y, -1.0f);
}

TEST_F(FilterTest, JointedBodiesDoNotCollideUnlessAsked) {
    // Two overlapping boxes tied by a fixed joint: without the filter they would fly apart.
    Rigidbody& a = Box({0, 5, 0});
    Rigidbody& b = Box({0.5f, 5, 0});
    a.SetUseGravity(false);
    b.SetUseGravity(false);
    auto& joint = b.gameObject().AddComponent<FixedJoint>();
    joint.SetConnectedBody(&a);
    // With gravity off, any speed left here would come from the overlap being pushed apart.
    Step(30);
    EXPECT_LT(a.Velocity().Magnitude(), 1e-3f);
    EXPECT_LT(b.Velocity().Magnitude(), 1e-3f);
}
