// Finds the touching collider pairs after each step and raises trigger and collision enter,
// stay and exit on the behaviours of both objects (and of their bodies' objects). Internal to
// engine/physics. Events are gathered first and delivered from that list, checking each object
// is still alive, so callbacks may disable, destroy or move anything.
#pragma once

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

#include <cstdint>
#include <vector>

namespace engine {
class Behaviour;
class Collider;
class GameObject;
} // namespace engine

namespace engine::physics {

class PhysicsWorld;

class ContactTracker {
public:
    void Update(PhysicsWorld& world);
    // A collider left the world: its pairs end without an exit (at the next update, so that many
    // leaving at once cost one pass over the pairs).
    void Forget(const Collider& c);

private:
    struct Point {
        uint64_t key;
        uint32_t order; // gathered order, so sorting keeps it within a pair
        Collider* a;    // lower instance id
        Collider* b;
        Vector3 position;
        Vector3 normalOnA; // from b towards a
        float separation;
        float impulse;            // along normalOnA, onto a
        Vector3 relativeVelocity; // b's velocity minus a's
    };
    struct Pair {
        uint64_t key;
        Collider* a;
        Collider* b;
        bool trigger;
        bool awake;
        uint32_t first, count; // points in _points
    };
    enum class Kind : uint8_t { Enter, Stay, Exit };
    struct Pending {
        Ref<Collider> a, b;
        Kind kind;
        bool trigger;
        uint32_t first, count;
    };

    void Gather(PhysicsWorld& world);
    void Deliver(const Pending& e);
    void DeliverSide(Collider& self, Collider& other, const Pending& e, bool selfIsA);
    void Receivers(Collider& self);

    std::vector<Point> _points;
    std::vector<Pair> _current, _previous;
    std::vector<Pending> _events;
    std::vector<ContactPoint> _sideContacts;
    std::vector<Ref<Behaviour>> _receivers;
    std::vector<uint32_t> _forgotten; // instance ids of colliders whose pairs end
    GameObject* _receiverObjects[2] = {nullptr, nullptr};
    bool _delivering = false;
};

} // namespace engine::physics
