// The physics world's static face: gravity, layer collisions, ignored collider pairs and the
// ray, sphere-cast and overlap queries. Queries see the world as it was after the last step
// (plus bodies and colliders enabled since). The *NonAlloc forms write into the caller's buffer,
// return how many they wrote and allocate nothing; when the buffer is too small the nearest hits
// (casts) or the first found (overlaps) are kept.
#pragma once

#include "engine/math/LayerMask.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

#include <limits>
#include <span>
#include <vector>

namespace engine {

class Physics {
public:
    static constexpr int ALL_LAYERS = -1;
    static constexpr int IGNORE_RAYCAST_LAYER = 1 << 2;
    static constexpr int DEFAULT_RAYCAST_LAYERS = ~IGNORE_RAYCAST_LAYER;
    static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();

    static Vector3 Gravity();
    static void SetGravity(const Vector3& g);
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    // Given to bodies when they are created.
    static int DefaultSolverIterations();
    static void SetDefaultSolverIterations(int n);
    static int DefaultSolverVelocityIterations();
    static void SetDefaultSolverVelocityIterations(int n);
    static float DefaultMaxAngularSpeed();
    static void SetDefaultMaxAngularSpeed(float w);

    // Layer collision matrix (symmetric). Layers outside 0..31 are refused with an error line.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Mask of the layers that `layer` collides with.
    static int GetLayerCollisionMask(int layer);
    // Stops (or restores) contacts between two colliders; kept until either is destroyed.
    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider& a, const Collider& b);

    // Applies transforms moved by code to their bodies and colliders now, rather than at the next
    // step or query.
    static void SyncTransforms();

    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = INFINITE_DISTANCE, int layerMask = DEFAULT_RAYCAST_LAYERS,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction,
                        float maxDistance = INFINITE_DISTANCE, int layerMask = DEFAULT_RAYCAST_LAYERS,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider the ray crosses, one hit each, nearest first.
    static std::vector<RaycastHit>
    RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance = INFINITE_DISTANCE,
               int layerMask = DEFAULT_RAYCAST_LAYERS,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                               float maxDistance = INFINITE_DISTANCE, int layerMask = DEFAULT_RAYCAST_LAYERS,
                               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // A sphere swept from `origin` along `direction`; colliders it overlaps at the start are not hit.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = INFINITE_DISTANCE, int layerMask = DEFAULT_RAYCAST_LAYERS,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit>
    SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                  float maxDistance = INFINITE_DISTANCE, int layerMask = DEFAULT_RAYCAST_LAYERS,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                                  std::span<RaycastHit> results, float maxDistance = INFINITE_DISTANCE,
                                  int layerMask = DEFAULT_RAYCAST_LAYERS,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    static std::vector<Collider*>
    OverlapSphere(const Vector3& center, float radius, int layerMask = ALL_LAYERS,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int OverlapSphereNonAlloc(const Vector3& center, float radius, std::span<Collider*> results,
                                     int layerMask = ALL_LAYERS,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(const Vector3& center, float radius, int layerMask = ALL_LAYERS,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*>
    OverlapBox(const Vector3& center, const Vector3& halfExtents,
               const Quaternion& orientation = Quaternion::Identity(), int layerMask = ALL_LAYERS,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents,
                                  std::span<Collider*> results,
                                  const Quaternion& orientation = Quaternion::Identity(),
                                  int layerMask = ALL_LAYERS,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckBox(const Vector3& center, const Vector3& halfExtents,
                         const Quaternion& orientation = Quaternion::Identity(), int layerMask = ALL_LAYERS,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

} // namespace engine
