// Base of the joints that tie a body (the one on the joint's object) to a connected body, or to
// a fixed point in the world when there is none. Anchors are in each object's local space. A
// joint whose force or torque passes its break limits is removed, raises onJointBreak once and
// is destroyed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/math/Vector3.h"

#include <limits>
#include <memory>

namespace engine {

class Rigidbody;

namespace physics {
struct JointState;
class PhysicsWorld;
} // namespace physics

class Joint : public Component {
    QUORVEL_REFLECTED
public:
    ~Joint() override;

    Rigidbody* ConnectedBody() const { return _connectedBody.Get(); }
    // Re-anchors the joint: the relative pose the two bodies have now becomes its rest pose.
    void SetConnectedBody(Rigidbody* body);
    Vector3 Anchor() const { return _anchor; }
    void SetAnchor(const Vector3& a);
    // In the connected body's local space, or in world space with no connected body.
    Vector3 ConnectedAnchor() const { return _connectedAnchor; }
    void SetConnectedAnchor(const Vector3& a);
    bool AutoConfigureConnectedAnchor() const { return _autoConfigureConnectedAnchor; }
    void SetAutoConfigureConnectedAnchor(bool on);
    // The joint's primary axis in its object's local space.
    Vector3 Axis() const { return _axis; }
    void SetAxis(const Vector3& axis);
    bool EnableCollision() const { return _enableCollision; }
    void SetEnableCollision(bool on);

    float BreakForce() const { return _breakForce; }
    void SetBreakForce(float f); // infinite: never breaks
    float BreakTorque() const { return _breakTorque; }
    void SetBreakTorque(float t);

    // Force and torque the joint applied to its body in the last step (world space); measured
    // only while a break force or torque is set (else zero), spring joints always.
    Vector3 CurrentForce() const;
    Vector3 CurrentTorque() const;

    // Raised once, with the force that broke the joint, just before it is destroyed.
    Event<float> onJointBreak;

protected:
    Joint();
    void OnEnable() override;
    void OnDisable() override;
    // Rebuilds the joint from its settings at the next step.
    void Rebuild();
    // Passes changed drive, limit or target values to the live joint without rebuilding it.
    void Retune();

    Ref<Rigidbody> _connectedBody;
    Vector3 _anchor;
    Vector3 _connectedAnchor;
    bool _autoConfigureConnectedAnchor = true;
    Vector3 _axis{1, 0, 0};
    bool _enableCollision = false;
    float _breakForce = std::numeric_limits<float>::infinity();
    float _breakTorque = std::numeric_limits<float>::infinity();
    std::unique_ptr<physics::JointState> _state;

private:
    friend class physics::PhysicsWorld;
};

} // namespace engine
