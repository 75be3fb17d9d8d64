// A plain ragdoll switched off at start (kinematic, colliders off, animator on) and on again
// (falling under physics), its parts gathered from every child, inactive ones too.
#include "foundation/ragdoll/Ragdoll.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/FixedJoint.h"

#include <gtest/gtest.h>

using quorvel::Runtime::Other::Ragdoll;

namespace {

struct RagdollTest : ::testing::Test {
    RagdollTest() {
        // The fixed step equals the frame time used below, so frames and physics steps keep the
        // same pace.
        engine::Time::SetFixedDeltaTime(0.01f);
        root.AddComponent<engine::Animator>();
        root.transform().SetPosition({0, 3, 0});
        for (const char* name : {"Upper", "Lower", "Hidden"}) {
            auto& part = engine::GameObject::Create(name);
            // Passing false keeps the local position instead of the world one, so the parts move
            // up with the root to y = 3.
            part.transform().SetParent(&root.transform(), false);
            part.AddComponent<engine::BoxCollider>();
            part.AddComponent<engine::Rigidbody>();
            parts.push_back(&part);
        }
        // Only Lower gets a joint, hence one joint against three bodies and three colliders.
        parts[1]->AddComponent<engine::FixedJoint>().SetConnectedBody(
            parts[0]->GetComponent<engine::Rigidbody>());
        parts[2]->SetActive(false);
    }

    // Declared first because members are built in order: the engine must exist before root is
    // created, and it is destroyed after the other members.
    engine::Engine engine;
    engine::GameObject& root = engine::GameObject::Create("Crate");
    std::vector<engine::GameObject*> parts;
};

TEST_F(RagdollTest, OffAtStartThenOnItFalls) {
    auto& ragdoll = root.AddComponent<Ragdoll>();
    int bodies = 0, colliders = 0, joints = 0;
    ragdoll.ForEachRigidbody([&](engine::Rigidbody&) { ++bodies; });
    ragdoll.ForEachCollider([&](engine::Collider&) { ++colliders; });
    ragdoll.ForEachJoint([&](engine::Joint&) { ++joints; });
    EXPECT_EQ(bodies, 3) << "inactive children count";
    EXPECT_EQ(colliders, 3);
    EXPECT_EQ(joints, 1);
    // An empty callback has to be accepted; the check is simply that the call returns.
    ragdoll.ForEachJoint(nullptr);

    for (int i = 0; i < 50; ++i)
        engine.Frame(0.01f);
    auto* upper = parts[0]->GetComponent<engine::Rigidbody>();
    EXPECT_TRUE(upper->IsKinematic());
    EXPECT_FALSE(parts[0]->GetComponent<engine::BoxCollider>()->Enabled());
    EXPECT_TRUE(root.GetComponent<engine::Animator>()->Enabled());
    EXPECT_FLOAT_EQ(parts[0]->transform().Position().y, 3.0f) << "held while off";

    ragdoll.SetActive(true, true);
    // 50 frames of 0.01 make half a second. At a gravity of 9.81 free fall covers about 1.2 units,
    // from 3 to about 1.8, which is under the limit of 2.
    for (int i = 0; i < 50; ++i)
        engine.Frame(0.01f);
    EXPECT_FALSE(upper->IsKinematic());
    EXPECT_TRUE(parts[0]->GetComponent<engine::BoxCollider>()->Enabled());
    EXPECT_FALSE(root.GetComponent<engine::Animator>()->Enabled());
    EXPECT_LT(parts[0]->transform().Position().y, 2.0f) << "falls when on";

    // With false as second argument the bodies turn kinematic again, but the colliders keep the
    // enabled state left by the previous call.
    ragdoll.SetActive(false, false);
    EXPECT_TRUE(upper->IsKinematic());
    EXPECT_TRUE(parts[0]->GetComponent<engine::BoxCollider>()->Enabled()) << "colliders left alone";
}

} // namespace
