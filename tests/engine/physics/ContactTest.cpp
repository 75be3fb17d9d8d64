/*
 * Checks which contact events reach the behaviours on touching objects, in what order and with
 * what data. A ContactRecorder on an object notes each event as text, such as "TriggerEnter Ball",
 * and keeps the collisions it was given; the tests step the world and then compare these logs.
 * Later tests change the scene while contacts exist, by destroying, disabling or replacing
 * components, and check what is still heard.
 */
#include "PhysicsFixture.h"
#include "Recorder.h"

using namespace engine;

using ContactTest = PhysicsFixture;

namespace {
// Events other than stays, in order.
std::vector<std::string> Changes(const ContactRecorder& r) {
    std::vector<std::string> out;
    // Matches on the event text, object name included, so a test object whose name contains Stay
    // would have its events dropped here.
    for (auto& e : r.events)
        if (e.find("Stay") == std::string::npos) out.push_back(e);
    return out;
}
} // namespace

TEST_F(ContactTest, TriggerEnterStayExitAsABallPassesThrough) {
    auto& gate = GameObject::Create("Gate");
    auto& box = gate.AddComponent<BoxCollider>();
    box.SetIsTrigger(true);
    auto& gateLog = gate.AddComponent<ContactRecorder>();
    Rigidbody& ball = Ball({-3, 0, 0}, 0.25f);
    ball.SetUseGravity(false);
    auto& ballLog = ball.gameObject().AddComponent<ContactRecorder>();
    Step();
    ball.SetVelocity({5, 0, 0});
    Step(200);
    // Ball's surface meets the box from x = -0.75 to 0.75: 1.5 m at 5 m/s, about 30 steps.
    EXPECT_EQ(Changes(gateLog), (std::vector<std::string>{"TriggerEnter Ball", "TriggerExit Ball"}));
    EXPECT_EQ(Changes(ballLog), (std::vector<std::string>{"TriggerEnter Gate", "TriggerExit Gate"}));
    // The range leaves a few steps either side of the estimate of 30, because the steps on which
    // the overlap begins and ends are not pinned.
    EXPECT_GE(gateLog.Count("TriggerStay Ball"), 25u);
    EXPECT_LE(gateLog.Count("TriggerStay Ball"), 34u);
    EXPECT_EQ(gateLog.Count("TriggerStay Ball"), ballLog.Count("TriggerStay Gate"));
    EXPECT_NEAR(ball.Velocity().x, 5.0f, 1e-4f); // a trigger does not push
}

TEST_F(ContactTest, CollisionTellsBothSidesTheNormalImpulseAndRelativeVelocity) {
    auto& ground = Ground();
    auto& groundLog = ground.AddComponent<ContactRecorder>();
    Rigidbody& ball = Ball({0, 1.5f, 0});
    auto& ballLog = ball.gameObject().AddComponent<ContactRecorder>();
    Step(150);
    // Stops the test if no collision was heard, since the front of the list is read below.
    ASSERT_EQ(ballLog.Count("CollisionEnter Ground"), 1u);
    ASSERT_EQ(groundLog.Count("CollisionEnter Ball"), 1u);
    EXPECT_GT(ballLog.Count("CollisionStay Ground"), 0u);
    const Collision& hit = ballLog.collisions.front();
    EXPECT_EQ(hit.rigidbody, nullptr); // the ground is static
    // The normal points towards the listener: up for the ball, down for the ground.
    EXPECT_NEAR(ballLog.firstNormals.front().y, 1.0f, 1e-3f);
    EXPECT_NEAR(groundLog.firstNormals.front().y, -1.0f, 1e-3f);
    EXPECT_GT(hit.impulse.y, 0.0f);
    // The ball's lower side starts 1 m above the ground, which gives about 4.4 m/s on landing.
    EXPECT_GT(hit.relativeVelocity.y, 3.0f); // fell about a metre
    EXPECT_EQ(groundLog.collisions.front().rigidbody, &ball);

    ball.transform().SetPosition({0, 5, 0});
    // In five steps the ball falls just over a centimetre from its new height, so it cannot land
    // again and the exit is the last change.
    Step(5);
    EXPECT_EQ(ballLog.Count("CollisionExit Ground"), 1u);
    EXPECT_EQ(groundLog.Count("CollisionExit Ball"), 1u);
}

TEST_F(ContactTest, ChildColliderContactsReachTheBodysObject) {
    Ground();
    auto& root = GameObject::Create("Body");
    root.transform().SetPosition({0, 1, 0});
    auto& child = GameObject::Create("Foot");
    child.transform().SetParent(&root.transform(), false);
    // The foot's lowest point starts at 1 - 0.5 - 0.2 = 0.3 m, so the child's collider makes the
    // contact while the root has none. Both objects must hear the contact once.
    child.transform().SetLocalPosition({0, -0.5f, 0});
    child.AddComponent<SphereCollider>().SetRadius(0.2f);
    root.AddComponent<Rigidbody>();
    auto& rootLog = root.AddComponent<ContactRecorder>();
    auto& childLog = child.AddComponent<ContactRecorder>();
    Step(100);
    EXPECT_EQ(rootLog.Count("CollisionEnter Ground"), 1u);
    EXPECT_EQ(childLog.Count("CollisionEnter Ground"), 1u);
}

TEST_F(ContactTest, CallbacksMayDeactivateAndDestroyWhatTheyTouch) {
    // Three balls in one trigger: the first enter callback deactivates one ball, destroys another
    // at once and destroys the gate's own recorder.
    auto& gate = GameObject::Create("Gate");
    gate.AddComponent<BoxCollider>().SetIsTrigger(true);
    auto& gateLog = gate.AddComponent<ContactRecorder>();
    std::vector<Rigidbody*> balls;
    for (int i = 0; i < 3; ++i) {
        // Centres at -0.2, 0 and 0.2 put the three balls inside the gate at the same time, so more
        // enter events are due when the first callback runs.
        Rigidbody& b = Ball({0.2f * i - 0.2f, 0, 0}, 0.1f);
        b.SetUseGravity(false);
        b.gameObject().SetName("Ball" + std::to_string(i));
        b.gameObject().AddComponent<ContactRecorder>();
        balls.push_back(&b);
    }
    GameObject* first = &balls[0]->gameObject();
    GameObject* second = &balls[1]->gameObject();
    int calls = 0;
    // Runs during event delivery, so the world must cope with objects vanishing from the events it
    // is still handing out. After this, second and balls[1] point to destroyed objects and must
    // not be used.
    gateLog.onEvent = [&](const std::string&) {
        if (++calls > 1) return;
        first->SetActive(false);
        Object::DestroyImmediate(second);
        Object::Destroy(&gateLog);
    };
    Step(3);
    // The recorder was destroyed in its first call, so the enters of the other balls must not
    // reach it.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(first->ActiveInHierarchy());
    Step(3); // the world goes on without them
    // The first ball was deactivated and not destroyed, so it can come back into the world.
    first->SetActive(true);
    Step(2);
}

TEST_F(ContactTest, DisablingAColliderEndsItsPairsSilently) {
    auto& gate = GameObject::Create("Gate");
    auto& box = gate.AddComponent<BoxCollider>();
    box.SetIsTrigger(true);
    auto& gateLog = gate.AddComponent<ContactRecorder>();
    Rigidbody& ball = Ball({0, 0, 0}, 0.2f);
    ball.SetUseGravity(false);
    Step(3);
    box.SetEnabled(false);
    Step(3);
    box.SetEnabled(true);
    Step(2);
    // Two enters with no exit between them: disabling drops the pair without an event, and
    // enabling starts a new one although the ball has not moved away.
    EXPECT_EQ(Changes(gateLog), (std::vector<std::string>{"TriggerEnter Ball", "TriggerEnter Ball"}));
}

// The behaviours that hear a collider are cached; swapping one for another keeps the object's
// component count, and the new one must still hear.
TEST_F(ContactTest, BehaviourAddedInPlaceOfADestroyedOneHearsContacts) {
    Ground();
    Rigidbody& ball = Ball({0, 0.6f, 0});
    auto* first = &ball.gameObject().AddComponent<ContactRecorder>();
    // The gap under the ball is 0.1 m and 0.2 s of falling covers about 0.2 m, so contact is made
    // within these steps.
    Step(20);
    ASSERT_GT(first->Count("CollisionStay Ground"), 0u);
    Object::DestroyImmediate(first);
    auto& second = ball.gameObject().AddComponent<ContactRecorder>();
    Step(20);
    // Looks for stays and not an enter, because the contact began before this recorder existed.
    EXPECT_GT(second.Count("CollisionStay Ground"), 0u);
}
