// What a collision contact tells both objects: the other collider and body, the contact points,
// the impulse that separated them this step and their relative velocity. Handed to
// OnCollisionEnter/Stay/Exit by reference; valid for the duration of the call only.
#pragma once

#include "engine/physics/PhysicsTypes.h"

#include <span>

namespace engine {

class GameObject;

struct Collision {
    Collider* collider = nullptr;   // the other collider
    Rigidbody* rigidbody = nullptr; // the other collider's body, or null for a static collider
    Collider* thisCollider = nullptr;
    // The other object's velocity minus this one's at the first contact (zero on exit).
    Vector3 relativeVelocity;
    // Total impulse applied to this object by the contact this step (N*s).
    Vector3 impulse;
    std::span<const ContactPoint> contacts;

    int ContactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts[static_cast<size_t>(index)]; }
    Transform* transform() const;
    GameObject* gameObject() const;
};

} // namespace engine
