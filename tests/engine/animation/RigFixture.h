// The shipped content loaded for a test, a ground to stand on, and the plain PD follower that
// drives a character's physical joints towards its animated pose each physics step (the game's
// own active ragdoll does more; this is enough to exercise the rig).
#pragma once

#include "engine/animation/Animator.h"
#include "engine/animation/BoneMap.h"
#include "engine/animation/RigBuilder.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace rigtest {

// For each physical joint: target = W^-1 * q^-1 * Q0 * W, with q the animated bone's local
// rotation and Q0 the physical bone's local rotation when the follower started.
class PoseFollower : public engine::Behaviour {
public:
    void Follow(engine::Animator& animated, engine::Animator& physical) {
        _parts.clear();
        for (int b = 0; b < engine::HUMAN_BONE_COUNT; ++b) {
            auto bone = static_cast<engine::HumanBodyBones>(b);
            engine::Transform* from = animated.GetBoneTransform(bone);
            engine::Transform* to = physical.GetBoneTransform(bone);
            auto* joint = to ? to->gameObject().GetComponent<engine::ConfigurableJoint>() : nullptr;
            if (!from || !joint) continue;
            engine::Vector3 x = joint->Axis().Normalized();
            engine::Vector3 z = engine::Vector3::Cross(x, joint->SecondaryAxis()).Normalized();
            engine::Vector3 y = engine::Vector3::Cross(z, x).Normalized();
            _parts.push_back({from, joint, to->LocalRotation(), engine::Quaternion::LookRotation(z, y)});
        }
    }
    size_t Count() const { return _parts.size(); }

protected:
    void FixedUpdate() override {
        for (const Part& p : _parts) {
            engine::Quaternion q = p.animated->LocalRotation();
            p.joint->SetTargetRotation(p.w.Inverse() * q.Inverse() * p.start * p.w);
        }
    }

private:
    struct Part {
        engine::Transform* animated;
        engine::ConfigurableJoint* joint;
        engine::Quaternion start, w;
    };
    std::vector<Part> _parts;
};

struct Character {
    engine::GameObject* root;
    engine::Animator* animated;
    engine::Animator* physical;
};

// The shipped characters folder on its own: the rest of the content names game types this
// suite does not link.
class CharacterContent {
public:
    CharacterContent() {
        namespace fs = std::filesystem;
        _dir = fs::temp_directory_path() / ("quorvel-characters-" + std::to_string(::getpid()));
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        fs::copy(fs::path(QUORVEL_CONTENT_DIR) / "characters", _dir / "characters",
                 fs::copy_options::recursive);
        // The game's character prefabs and teams name game types this suite does not link.
        for (const char* game : {"prefabs", "teams", "events"})
            fs::remove_all(_dir / "characters" / game);
        std::ofstream(_dir / "build.json") << R"({"scenes": [], "preload": []})";
    }
    ~CharacterContent() { std::filesystem::remove_all(_dir); }
    std::string Dir() const { return _dir.string(); }

private:
    std::filesystem::path _dir;
};

class RigFixture : public ::testing::Test {
protected:
    RigFixture() : db(content.Dir()) { engine::Time::SetFixedDeltaTime(0.01f); }

    engine::GameObject& Ground() {
        auto& go = engine::GameObject::Create("Ground");
        go.transform().SetPosition({0, -0.5f, 0});
        go.AddComponent<engine::BoxCollider>().SetSize({40, 1, 40});
        return go;
    }

    Character Spawn(const char* prefab, const engine::Vector3& at,
                    const engine::Quaternion& rotation = engine::Quaternion::Identity()) {
        engine::Prefab* p = db.FindPrefab(prefab);
        EXPECT_NE(p, nullptr) << prefab;
        engine::GameObject& root = p->Instantiate(at, rotation);
        Character c{&root, nullptr, nullptr};
        if (auto* t = root.transform().Find(engine::RigBuilder::ANIMATED))
            c.animated = t->gameObject().GetComponent<engine::Animator>();
        if (auto* t = root.transform().Find(engine::RigBuilder::PHYSICAL))
            c.physical = t->gameObject().GetComponent<engine::Animator>();
        return c;
    }

    // The game's ragdoll keeps a character's own bones from colliding with each other.
    static void IgnoreSelfCollisions(const Character& c) {
        auto colliders = c.physical->gameObject().GetComponentsInChildren<engine::Collider>();
        for (engine::Collider* a : colliders)
            for (engine::Collider* b : colliders)
                if (a != b) engine::Physics::IgnoreCollision(*a, *b);
    }

    PoseFollower& Follow(const Character& c) {
        auto& follower = c.root->AddComponent<PoseFollower>();
        follower.Follow(*c.animated, *c.physical);
        return follower;
    }

    engine::Engine engine;
    CharacterContent content;
    engine::AssetDatabase db;
};

} // namespace rigtest
