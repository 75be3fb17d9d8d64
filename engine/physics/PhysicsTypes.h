// Small value types shared by the physics components and queries: force modes, query options,
// body constraints and the hit and contact records that queries and contacts hand out.
#pragma once

#include "engine/math/Vector3.h"

#include <cstdint>

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// How AddForce and AddTorque read their vector, for a body of mass m over a step dt:
// Force: velocity changes by F/m*dt; Acceleration: by a*dt; Impulse: by J/m; VelocityChange: by dv.
enum class ForceMode { Force = 0, Acceleration = 5, Impulse = 1, VelocityChange = 2 };

// Whether a query reports trigger colliders; UseGlobal follows Physics::QueriesHitTriggers().
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

// Freezes of a body's motion along or about world axes; combine the flags with |.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

// Discrete checks contacts at the end of each step; Continuous sweeps fast bodies so they do not
// pass through thin colliders.
enum class CollisionDetectionMode { Discrete = 0, Continuous = 1 };

// One hit of a ray or shape cast. The collider pointer is valid until objects are next destroyed.
struct RaycastHit {
    Vector3 point;
    Vector3 normal; // away from the hit surface
    float distance = 0.0f;
    Collider* collider = nullptr;

    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

// One point of a collision contact, seen from the object receiving the callback.
struct ContactPoint {
    Vector3 point;
    Vector3 normal;          // from the other collider towards this one
    float separation = 0.0f; // negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

} // namespace engine
