// A body moved by the physics world: mass, drag, gravity, velocities, forces and sleeping. The
// colliders on its object and below it (down to the next body) are its shape. Dynamic bodies
// write their pose to the transform after each step; a transform moved by code moves the body.
// Kinematic bodies follow MovePosition/MoveRotation or their transform and push dynamic ones.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

#include <memory>

namespace engine {

namespace physics {
struct BodyState;
class PhysicsWorld;
} // namespace physics

class Rigidbody final : public Component {
    QUORVEL_REFLECTED
public:
    Rigidbody();
    ~Rigidbody() override;

    float Mass() const { return _mass; }
    void SetMass(float mass); // at least 1e-7 (content too)
    // Linear and angular drag: each step velocity is scaled by 1 / (1 + drag * dt).
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool use);
    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool kinematic);
    RigidbodyConstraints Constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints constraints);
    CollisionDetectionMode CollisionDetection() const { return _collisionDetection; }
    void SetCollisionDetection(CollisionDetectionMode mode);

    Vector3 Velocity() const;
    void SetVelocity(const Vector3& v);
    // Radians per second, world space.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& w);
    // Angular speed is clamped to this after each step (radians per second, default 7).
    float MaxAngularVelocity() const { return _maxAngularVelocity; }
    void SetMaxAngularVelocity(float w);

    // Solver iterations this body asks for. The world runs one solver for all bodies, so each step
    // uses the largest count any awake body asks for: every body gets at least its own.
    int SolverIterations() const { return _solverIterations; }
    void SetSolverIterations(int n);
    int SolverVelocityIterations() const { return _solverVelocityIterations; }
    void SetSolverVelocityIterations(int n);

    // Mass-normalised kinetic energy below which the body may fall asleep.
    float SleepThreshold() const { return _sleepThreshold; }
    void SetSleepThreshold(float t);
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    // The body's pose (its object's origin); setting it teleports the body and its transform.
    Vector3 Position() const;
    void SetPosition(const Vector3& p);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& r);
    // For kinematic bodies: reach this pose by the end of the next step, pushing what is in the
    // way. Dynamic bodies are teleported.
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& r);

    Vector3 WorldCenterOfMass() const;
    // Velocity of a world point moving with the body.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    // Pushes the body away from `centre` (lowered by `upwardsModifier`, which lifts the push),
    // with a strength falling linearly from `force` at the centre to 0 at `radius`; a radius of 0
    // pushes with the full force at any distance. Applied at the centre of mass.
    void AddExplosionForce(float force, const Vector3& centre, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

private:
    friend class physics::PhysicsWorld;
    friend class Collider;
    void OnEnable() override;
    void OnDisable() override;
    void OnAfterDeserialize() override; // content values pass the setters' limits
    void Refresh();                     // pushes changed settings to the live body

    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;
    CollisionDetectionMode _collisionDetection = CollisionDetectionMode::Discrete;
    float _maxAngularVelocity = 7.0f;
    int _solverIterations = 6;
    int _solverVelocityIterations = 1;
    float _sleepThreshold = 0.005f;
    // Kept while the body is out of the world, applied when it enters.
    Vector3 _velocity;
    Vector3 _angularVelocity;
    std::unique_ptr<physics::BodyState> _state;
};

} // namespace engine
