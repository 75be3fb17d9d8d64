// A headless engine stepping physics at the fixed 0.01 s, and builders for the bodies the
// physics tests drop, push and join.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

// Holds one engine per test and hands out references to the bodies it builds, so a test can set a
// scene in a few lines and then advance it with Step().
class PhysicsFixture : public ::testing::Test {
protected:
    static constexpr float STEP = 0.01f;

    // Runs n frames of exactly STEP seconds each, so the count is also the time: Step(400)
    // simulates 4 seconds.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine.Frame(STEP);
    }

    // The slab is 1 thick and centred half a unit below y, which puts its top face at y itself:
    // with y = 0 it spans -1 to 0. It gets a collider and no Rigidbody.
    engine::GameObject& Ground(float y = 0.0f, int layer = 0) {
        auto& go = engine::GameObject::Create("Ground");
        go.SetLayer(layer);
        go.transform().SetPosition({0, y - 0.5f, 0});
        go.AddComponent<engine::BoxCollider>().SetSize({40, 1, 40});
        return go;
    }

    // The position is the centre, so a default box resting on Ground() belongs at y = 0.5. The
    // collider goes on before the body, and the mass is set once the body exists.
    engine::Rigidbody& Box(const engine::Vector3& at, float mass = 1.0f, int layer = 0,
                           engine::Vector3 size = {1, 1, 1}) {
        auto& go = engine::GameObject::Create("Box");
        go.SetLayer(layer);
        go.transform().SetPosition(at);
        go.AddComponent<engine::BoxCollider>().SetSize(size);
        auto& rb = go.AddComponent<engine::Rigidbody>();
        rb.SetMass(mass);
        return rb;
    }

    // Unlike Box(), this leaves the mass at the Rigidbody's default.
    engine::Rigidbody& Ball(const engine::Vector3& at, float radius = 0.5f, int layer = 0) {
        auto& go = engine::GameObject::Create("Ball");
        go.SetLayer(layer);
        go.transform().SetPosition(at);
        go.AddComponent<engine::SphereCollider>().SetRadius(radius);
        return go.AddComponent<engine::Rigidbody>();
    }

    // Constructed with the fixture, before SetUp() runs, so a derived fixture can already create
    // objects there.
    engine::Engine engine;
};
