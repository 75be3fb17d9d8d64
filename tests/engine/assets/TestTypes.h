// Small registered types that exercise every kind of content field.
#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/PersistentEvent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/LayerMask.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "foundation/extensions/Optional.h"

#include <string>
#include <vector>

enum class Mood { Calm = 0, Angry = 2 };

struct Range {
    float min = 0;
    float max = 1;
};

// A record that holds more of itself: its nesting depth comes from the file.
struct Tree {
    int value = 0;
    // A vector may be declared while its element type is still incomplete, which lets a Tree hold
    // Trees by value. An empty list ends the nesting.
    std::vector<Tree> branches;
};

// Settings refers to Everything and Everything to Settings, so one of them has to be declared
// ahead of its definition.
class Everything;

class Settings : public engine::Asset {
public:
    int count = 0;
    engine::Ref<Everything> part; // a component of a prefab
    std::vector<engine::Ref<Settings>> others;
    // Not registered as a field: true means that OnEnable ran on this object.
    bool enabledSeen = false;
    std::vector<std::string> childNames;
    void OnEnable() override { enabledSeen = true; }
    // Appends in the order given without clearing first, so a second call would list its names
    // after the earlier ones. The pointers must not be null.
    void OnChildrenLoaded(const std::vector<engine::Asset*>& children) override {
        for (auto* c : children)
            childNames.push_back(c->Name());
    }
    void Add(int n) { count += n; }
};

class Everything : public engine::Behaviour {
public:
    bool flag = false;
    int number = 0;
    int64_t big = 0;
    float real = 0;
    double precise = 0;
    std::string text;
    Mood mood = Mood::Calm;
    engine::Vector2 v2;
    engine::Vector3 v3;
    engine::Quaternion rotation = engine::Quaternion::Identity();
    engine::Color color;
    engine::AnimationCurve curve;
    engine::LayerMask mask;
    Range range;
    std::vector<Range> ranges;
    std::vector<int> numbers;
    engine::Ref<Settings> settings;
    engine::Ref<engine::Transform> other;
    engine::Ref<Everything> peer;
    engine::PersistentEvent<> onPoke;
    engine::PersistentEvent<int> onCount;
    Tree tree;
    quorvel::Extensions::Optional<engine::Ref<Settings>> maybeSettings;
    quorvel::Extensions::Optional<engine::LayerMask> maybeMask;
    quorvel::Extensions::Optional<Range> maybeRange;
    quorvel::Extensions::Optional<engine::Ref<engine::Transform>> maybeOther;

    int received = 0;
    std::vector<std::string> calls;
    void Poke() { calls.push_back("Poke"); }
    // Keeps a sum and a log: after Receive(2) and Receive(3), `received` is 5 and `calls` ends
    // with "Receive 2", "Receive 3", which also shows the order.
    void Receive(int n) {
        received += n;
        calls.push_back("Receive " + std::to_string(n));
    }
};

// Spawns a copy of its template when it wakes.
class Spawner : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> spawn;
    int spawned = 0;

protected:
    // An empty `spawn` is skipped but still counted, so `spawned` tells how often Awake ran.
    void Awake() override {
        if (spawn) engine::GameObject::Instantiate(*spawn);
        ++spawned;
    }
};
