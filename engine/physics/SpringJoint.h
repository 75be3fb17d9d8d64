// A spring between two anchors that keeps their distance within [MinDistance, MaxDistance]: past
// the range it pulls with Spring newtons per metre, damped by Damper along the spring. The
// ragdoll's balancer holds the body upright with one.
#pragma once

#include "engine/physics/Joint.h"

namespace engine {

class SpringJoint final : public Joint {
    QUORVEL_REFLECTED
public:
    SpringJoint() = default;

    float Spring() const { return _spring; }
    void SetSpring(float s);
    float Damper() const { return _damper; }
    void SetDamper(float d);
    float MinDistance() const { return _minDistance; }
    void SetMinDistance(float d);
    float MaxDistance() const { return _maxDistance; }
    void SetMaxDistance(float d);
    // Slack within which the spring does not act (metres).
    float Tolerance() const { return _tolerance; }
    void SetTolerance(float t);

private:
    friend class physics::PhysicsWorld;
    float _spring = 10.0f;
    float _damper = 0.2f;
    float _minDistance = 0.0f;
    float _maxDistance = 0.0f;
    float _tolerance = 0.025f;
};

} // namespace engine
