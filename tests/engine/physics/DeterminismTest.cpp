// Replays need the same bits from the same inputs: run twice, after a different history of
// objects made and destroyed (so the heap hands out other addresses), and against a pinned hash
// of the world so drift across commits or compilers shows. A deliberate change to how the world
// moves updates WORLD_HASH, and says why in its commit.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

using namespace engine;

namespace {

constexpr int STEPS = 300;
constexpr uint64_t WORLD_HASH = 0x86824e39bf79962eull; // drives at their full stiffness

// FNV-1a over the bits of every body's pose and velocities, in creation order.
struct Hash {
    uint64_t value = 1469598103934665603ull;
    void Add(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            value ^= (bits >> (8 * i)) & 0xffu;
            value *= 1099511628211ull;
        }
    }
    void Add(const Vector3& v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
};

// Bodies made and destroyed front to back, so that the scene built next gets its memory from
// what they gave back, in another order.
void Churn() {
    std::vector<GameObject*> junk;
    for (int i = 0; i < 64; ++i) {
        auto& go = GameObject::Create("Junk");
        go.transform().SetPosition({static_cast<float>(i), 20, 0});
        go.AddComponent<SphereCollider>();
        go.AddComponent<Rigidbody>();
        junk.push_back(&go);
    }
    Physics::SyncTransforms();
    for (GameObject* go : junk)
        Object::DestroyImmediate(go);
}

// A pile of boxes and balls, and three chains of jointed links whose neighbours ignore each other,
// all landing on a floor.
uint64_t RunWorld(bool churnFirst) {
    Engine engine;
    if (churnFirst) Churn();
    auto& ground = GameObject::Create("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().SetSize({30, 1, 30});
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
    for (int c = 0; c < 3; ++c) {
        Rigidbody* previous = nullptr;
        Collider* previousCollider = nullptr;
        for (int i = 0; i < 8; ++i) {
            auto& go = GameObject::Create("Link");
            go.transform().SetPosition({4.0f + 2.0f * c, 1.0f + 0.45f * i, 0.3f * i});
            auto& box = go.AddComponent<BoxCollider>();
            box.SetSize({0.4f, 0.4f, 0.4f});
            Rigidbody& rb = go.AddComponent<Rigidbody>();
            if (previous) {
                auto& j = go.AddComponent<ConfigurableJoint>();
                j.SetConnectedBody(previous);
                j.SetAnchor({0, -0.225f, 0});
                j.SetXMotion(ConfigurableJointMotion::Locked);
                j.SetYMotion(ConfigurableJointMotion::Locked);
                j.SetZMotion(ConfigurableJointMotion::Locked);
                j.SetSlerpDrive({50, 2, 1e30f});
                j.SetRotationDriveMode(RotationDriveMode::Slerp);
                Physics::IgnoreCollision(box, *previousCollider);
            }
            bodies.push_back(&rb);
            previous = &rb;
            previousCollider = &box;
        }
    }
    engine.RunHeadless(STEPS, 0.01f);
    Hash h;
    for (Rigidbody* rb : bodies) {
        h.Add(rb->transform().Position());
        Quaternion q = rb->transform().Rotation();
        h.Add(q.x);
        h.Add(q.y);
        h.Add(q.z);
        h.Add(q.w);
        h.Add(rb->Velocity());
        h.Add(rb->AngularVelocity());
    }
    return h.value;
}

} // namespace

TEST(PhysicsDeterminism, SameWorldGivesTheSameBitsWhateverCameBefore) {
    uint64_t first = RunWorld(false);
    EXPECT_EQ(RunWorld(false), first);
    EXPECT_EQ(RunWorld(true), first);
}

TEST(PhysicsDeterminism, WorldAfterItsStepsMatchesThePinnedHash) {
    uint64_t hash = RunWorld(false);
    EXPECT_EQ(hash, WORLD_HASH) << std::hex << "hash now 0x" << hash;
}
