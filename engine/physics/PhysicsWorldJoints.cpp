// Joints of the physics world: building Bullet constraints from the joint components, drives,
// spring joints (applied as forces) and breaking.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/physics/internal/PhysicsWorld.h"

#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>

namespace engine::physics {
namespace {

constexpr float DEG = 3.14159265358979f / 180.0f;

// Ordering the two ids makes the key independent of argument order: bodies 7 and 3 give (3 << 32)
// | 7 whichever comes first, so building and tearing down a joint reach the same _jointPairs
// entry.
uint64_t BodyPairKey(const Rigidbody& a, const Rigidbody& b) {
    uint32_t x = static_cast<uint32_t>(a.GetInstanceID()), y = static_cast<uint32_t>(b.GetInstanceID());
    if (x > y) std::swap(x, y);
    return (static_cast<uint64_t>(x) << 32) | y;
}

// Bullet places a body at its centre of mass. Undoing comOffset gives the pose of the object's own
// origin, the space in which joint anchors and axes are expressed.
btTransform ObjectPose(const BodyState& s) {
    return s.body->getWorldTransform() * s.comOffset.inverse();
}

// The joint frame in its object's space: X the primary axis, Y the secondary made perpendicular,
// Z = Cross(X, Y).
btMatrix3x3 JointBasis(Vector3 axis, Vector3 secondary) {
    Vector3 x = axis.Normalized();
    // A normalized vector has squared length 1, so anything under 0.5 means the axis had no usable
    // direction.
    if (x.SqrMagnitude() < 0.5f) x = Vector3::Right();
    Vector3 z = Vector3::Cross(x, secondary).Normalized();
    // The cross product vanishes when the secondary is zero or parallel to X. Up is tried next,
    // then Forward for the case where X itself points along Up.
    if (z.SqrMagnitude() < 0.5f) {
        z = Vector3::Cross(x, Vector3::Up()).Normalized();
        if (z.SqrMagnitude() < 0.5f) z = Vector3::Cross(x, Vector3::Forward()).Normalized();
    }
    // Z and X are already unit length and perpendicular, so Y needs no normalizing. Axis (1,0,0)
    // with secondary (0,1,0) gives Z (0,0,1) and Y (0,1,0), the identity basis.
    Vector3 y = Vector3::Cross(z, x);
    // btMatrix3x3 takes its elements row by row, so this order puts the three axes in the columns.
    return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

} // namespace

// Registers the joint and leaves its constraint to a later build, requested through the dirty
// flags. Calling it again on a registered joint only refreshes the cached pointers and kind.
void PhysicsWorld::AddJoint(Joint& j) {
    if (!j._state) j._state = std::make_unique<JointState>();
    JointState& s = *j._state;
    s.owner = &j;
    s.configurable = dynamic_cast<ConfigurableJoint*>(&j);
    s.spring = dynamic_cast<SpringJoint*>(&j);
    s.kind = s.configurable ? JointState::Kind::Configurable
                            : (s.spring ? JointState::Kind::Spring : JointState::Kind::Fixed);
    if (s.registered) return;
    s.registered = true;
    s.dirty = true;
    // The remembered index lets RemoveJoint clear its slot without searching the list.
    s.listIndex = static_cast<int32_t>(_joints.size());
    _joints.push_back(&j);
    _dirty = true;
}

void PhysicsWorld::RemoveJoint(Joint& j) {
    JointState* s = j._state.get();
    if (!s || !s->registered) return;
    TearDownJoint(j);
    s->registered = false;
    // The slot is emptied rather than erased, because erasing would shift the later joints and
    // make their listIndex wrong.
    _joints[static_cast<size_t>(s->listIndex)] = nullptr;
    s->listIndex = -1;
    _holes = true;
    // A joint that broke earlier may still be queued here, and the queue must not keep a pointer
    // to a removed joint.
    std::erase(_broken, &j);
}

void PhysicsWorld::JointChanged(Joint& j) {
    JointState* s = j._state.get();
    if (!s) return;
    // Dropping the capture makes the next BuildJoint derive the frames again from the current
    // poses, anchors and axes. RetuneJoint, by contrast, keeps both the frames and the live
    // constraint.
    s->captured = false;
    s->dirty = true;
    _dirty = true;
}

// Applied at the next flush, once every value of a batch of setters is in: limits set one at a
// time may be reversed in between.
void PhysicsWorld::RetuneJoint(Joint& j) {
    JointState* s = j._state.get();
    // A joint not yet built needs no retune, since BuildJoint ends up calling RetuneConfigurable
    // with the current values.
    if (!s || !s->built || !s->constraint || !s->configurable) return;
    s->retune = true;
    _dirty = true;
}

// Undoes what BuildJoint did, and does nothing on a joint that is not built. The captured frames
// are left alone, so a rebuild can hold the same relative pose.
void PhysicsWorld::TearDownJoint(Joint& j) {
    JointState& s = *j._state;
    if (!s.built) return;
    if (s.constraint) {
        // The world keeps a raw pointer to the constraint, so it has to be taken out before it is
        // destroyed.
        _world->removeConstraint(s.constraint.get());
        s.constraint.reset();
    }
    for (Rigidbody* rb : {s.body, s.connected})
        if (rb && rb->_state) std::erase(rb->_state->joints, &j);
    if (s.body && s.connected && !j._enableCollision) {
        auto it = _jointPairs.find(BodyPairKey(*s.body, *s.connected));
        // The entry counts the built joints that suppress collision between this pair. With two
        // such joints, removing one leaves a count of 1 and the entry stays; removing the second
        // erases it.
        if (it != _jointPairs.end() && --it->second == 0) _jointPairs.erase(it);
        for (Rigidbody* rb : {s.body, s.connected})
            if (rb->_state && rb->_state->inWorld) Refresh(rb->_state->body.get());
    }
    s.built = false;
    s.body = s.connected = nullptr;
}

void PhysicsWorld::BuildJoint(Joint& j) {
    JointState& s = *j._state;
    TearDownJoint(j);
    // Cleared before the checks below, so a joint with a lasting setup error is not retried, and
    // its error not logged again, until something marks it dirty.
    s.dirty = false;
    Rigidbody* rb = j.GetComponent<Rigidbody>();
    if (!rb || !rb->_state || !rb->_state->inWorld) {
        if (!rb) Log::Error("A joint needs a Rigidbody on its own object.", &j);
        // A body still entering the world builds the joint at the next flush.
        s.dirty = rb != nullptr && rb->IsActiveAndEnabled();
        return;
    }
    Rigidbody* cb = j._connectedBody.Get();
    if (cb == rb) {
        Log::Error("A joint cannot connect a body to itself.", &j);
        return;
    }
    if (cb && !(cb->_state && cb->_state->inWorld)) {
        // The connected body is away (inactive, or not flushed in yet): built when it is back.
        if (!cb->_state) cb->_state = std::make_unique<BodyState>();
        std::vector<Ref<Joint>>& waiting = cb->_state->waiting;
        // The search keeps a joint from being listed twice when it is built repeatedly while the
        // connected body is away.
        if (std::find(waiting.begin(), waiting.end(), &j) == waiting.end()) waiting.emplace_back(&j);
        return;
    }
    if (s.captured && s.frameOnBody && !cb) {
        // The connected body is gone: the joint holds its body where the frame was when the body
        // left, in the world. Its frame relative to the dead body means nothing in the world.
        if (s.holdInWorld) {
            s.frameObjConnected = s.heldAt;
            s.frameOnBody = false;
            j._connectedAnchor = FromBt(s.heldAt.getOrigin());
        } else {
            s.captured = false;
        }
    }
    s.holdInWorld = false;
    BodyState& bs = *rb->_state;
    btTransform bodyPose = ObjectPose(bs);
    // Frames are captured once and reused by later rebuilds. Capturing every time would turn
    // whatever pose the bodies had drifted into into the new rest pose.
    if (!s.captured) {
        Vector3 axis = j._axis, secondary = Vector3::Up();
        if (auto* cj = dynamic_cast<ConfigurableJoint*>(&j)) {
            secondary = cj->_secondaryAxis;
            if (cj->_configuredInWorldSpace) {
                // Axes configured in world space are turned into the body's space, because the
                // basis below is built relative to the object.
                Quaternion inv = FromBt(bodyPose.getRotation()).Inverse();
                axis = inv * axis;
                secondary = inv * secondary;
            }
        }
        // Bullet transforms carry no scale, so it is applied to the anchor here: (0, 1, 0) on an
        // object scaled by 2 lies 2 units from its origin.
        Vector3 anchor = Vector3::Scale(j._anchor, rb->transform().LossyScale());
        s.frameObjBody = btTransform(JointBasis(axis, secondary), ToBt(anchor));
        btTransform world = bodyPose * s.frameObjBody;
        if (cb) {
            btTransform connectedPose = ObjectPose(*cb->_state);
            // Expressing the same world frame in the connected object's space makes both frames
            // coincide at capture, so the joint starts without error.
            s.frameObjConnected = connectedPose.inverse() * world;
            if (j._autoConfigureConnectedAnchor) {
                j._connectedAnchor = cb->transform().InverseTransformPoint(FromBt(world.getOrigin()));
            } else {
                // Only the origin is replaced. The orientation still comes from the current pose,
                // so an explicit anchor can pull the bodies together but does not twist them.
                s.frameObjConnected.setOrigin(
                    ToBt(Vector3::Scale(j._connectedAnchor, cb->transform().LossyScale())));
            }
        } else {
            // Without a connected body this frame is in world space, and so is the connected
            // anchor.
            s.frameObjConnected = world;
            if (j._autoConfigureConnectedAnchor)
                j._connectedAnchor = FromBt(world.getOrigin());
            else
                s.frameObjConnected.setOrigin(ToBt(j._connectedAnchor));
        }
        s.captured = true;
        s.frameOnBody = cb != nullptr;
    }
    // Bullet expects frames relative to the centre of mass, so the object-space frames are moved
    // there with the inverse of the offset that ObjectPose undoes.
    s.frameInBody = bs.comOffset.inverse() * s.frameObjBody;
    s.frameInConnected = cb ? cb->_state->comOffset.inverse() * s.frameObjConnected : s.frameObjConnected;
    btRigidBody& a = *bs.body;
    btRigidBody& b = cb ? *cb->_state->body : btTypedConstraint::getFixedBody();

    s.constraint.reset();
    // A spring joint matches neither branch and gets no constraint; ApplySpringJoints handles it
    // with forces.
    if (auto* cj = dynamic_cast<ConfigurableJoint*>(&j)) {
        auto c =
            std::make_unique<btGeneric6DofSpring2Constraint>(a, b, s.frameInBody, s.frameInConnected, RO_XYZ);
        s.constraint = std::move(c);
        // Must come after s.constraint is assigned, since the limits and drives are written
        // through it.
        RetuneConfigurable(*cj, s);
    } else if (dynamic_cast<FixedJoint*>(&j)) {
        s.constraint = std::make_unique<btFixedConstraint>(a, b, s.frameInBody, s.frameInConnected);
    }
    s.usesFeedback = std::isfinite(j._breakForce) || std::isfinite(j._breakTorque);
    if (s.constraint) {
        // Feedback costs the solver a write-back per joint: only joints that can break pay it.
        s.feedback = btJointFeedback();
        if (s.usesFeedback) {
            s.constraint->setJointFeedback(&s.feedback);
            s.constraint->enableFeedback(true);
        }
        // Passing false leaves collision between the linked bodies enabled as far as Bullet is
        // concerned; _jointPairs below keeps track of the pairs that should not collide.
        _world->addConstraint(s.constraint.get(), false);
    }
    // The bodies actually used are stored, so TearDownJoint detaches from them even if the joint's
    // connected body has changed since.
    s.body = rb;
    s.connected = cb;
    s.springForce = Vector3::Zero();
    s.built = true;
    bs.joints.push_back(&j);
    if (cb) {
        cb->_state->joints.push_back(&j);
        if (!j._enableCollision) {
            ++_jointPairs[BodyPairKey(*rb, *cb)];
            Refresh(bs.body.get());
            Refresh(cb->_state->body.get());
        }
    }
    // A sleeping body would not respond to its new joint. Without a connected body, b is Bullet's
    // shared fixed body and is left alone.
    a.activate(true);
    if (cb) b.activate(true);
}

// Writes limits and drives into the existing constraint without rebuilding it. Axes 0 to 2 are
// linear and 3 to 5 angular. Drive springs return to full stiffness here, and ApplySpringJoints
// lowers them again where a maximum force applies.
void PhysicsWorld::RetuneConfigurable(ConfigurableJoint& j, JointState& s) {
    s.retune = false;
    auto* c = static_cast<btGeneric6DofSpring2Constraint*>(s.constraint.get());
    // Bullet reads a low limit above the high one as "free": reversed limits are swapped and
    // negative sizes taken as positive, with a warning (once, until the limits are sound again).
    using M = ConfigurableJointMotion;
    float lowX = j._lowAngularXLimit.limit, highX = j._highAngularXLimit.limit;
    bool reversed = j._angularXMotion == M::Limited && lowX > highX;
    if (reversed) std::swap(lowX, highX);
    bool linearLimited = j._xMotion == M::Limited || j._yMotion == M::Limited || j._zMotion == M::Limited;
    bool negative = (linearLimited && j._linearLimit.limit < 0) ||
                    (j._angularYMotion == M::Limited && j._angularYLimit.limit < 0) ||
                    (j._angularZMotion == M::Limited && j._angularZLimit.limit < 0);
    if ((reversed || negative) && !s.limitsWarned) {
        if (reversed)
            Log::Warning(
                "The low angular X limit of a ConfigurableJoint is above the high one; they were swapped.",
                &j);
        if (negative) Log::Warning("A ConfigurableJoint limit is negative; its size was used.", &j);
    }
    s.limitsWarned = reversed || negative;
    // Bullet locks an axis whose low and high limits are equal and frees one whose low is above
    // its high, hence 0, 0 for locked and 1, -1 for free.
    auto limit = [&](int axis, ConfigurableJointMotion m, float lo, float hi) {
        if (m == ConfigurableJointMotion::Locked)
            c->setLimit(axis, 0, 0);
        else if (m == ConfigurableJointMotion::Limited)
            c->setLimit(axis, lo, hi);
        else
            c->setLimit(axis, 1, -1);
    };
    float l = std::fabs(j._linearLimit.limit);
    limit(0, j._xMotion, -l, l);
    limit(1, j._yMotion, -l, l);
    limit(2, j._zMotion, -l, l);
    // The joint angle is the inverse of the body's turn about the axis (see ConfigurableJoint.h), so
    // the body's range is the joint's range mirrored.
    limit(3, j._angularXMotion, -highX * DEG, -lowX * DEG);
    float y = std::fabs(j._angularYLimit.limit), z = std::fabs(j._angularZLimit.limit);
    limit(4, j._angularYMotion, -y * DEG, y * DEG);
    limit(5, j._angularZMotion, -z * DEG, z * DEG);

    btVector3 target;
    // The target rotation is split into XYZ Euler angles, matching the constraint's RO_XYZ order,
    // so each angular axis has its own equilibrium angle.
    btGeneric6DofSpring2Constraint::matrixToEulerXYZ(btMatrix3x3(ToBt(j._targetRotation)), target);
    bool slerp = j._rotationDriveMode == RotationDriveMode::Slerp;
    for (int i = 0; i < 3; ++i) {
        const JointDrive& d = slerp ? j._slerpDrive : (i == 0 ? j._angularXDrive : j._angularYZDrive);
        int axis = 3 + i;
        // A damper alone also turns the drive on; it then resists rotation without pulling towards
        // the target.
        bool on = d.positionSpring > 0 || d.positionDamper > 0;
        c->enableSpring(axis, on);
        if (!on) continue;
        // Bullet would quietly cap the spring by the lighter body's inertia (a forearm's is tiny), so
        // a character's joints could not hold its pose; the damping keeps Bullet's stability cap.
        c->setStiffness(axis, d.positionSpring, false);
        c->setDamping(axis, d.positionDamper);
        c->setEquilibriumPoint(axis, target[i]);
    }
    s.constraint->getRigidBodyA().activate();
}

// Spring joints pull as forces; drives with a finite maximum force soften their spring so the
// torque stays under it.
void PhysicsWorld::ApplySpringJoints(float dt) {
    (void)dt;
    for (Joint* joint : _joints) {
        JointState& s = *joint->_state;
        if (!s.built || s.broken) continue;
        if (SpringJoint* sj = s.spring) {
            BodyState& a = *s.body->_state;
            btTransform poseA = ObjectPose(a);
            btVector3 pa = poseA * s.frameObjBody.getOrigin();
            btVector3 pb = s.connected ? ObjectPose(*s.connected->_state) * s.frameObjConnected.getOrigin()
                                       : s.frameObjConnected.getOrigin();
            btVector3 d = pb - pa;
            float dist = d.length();
            // A minimum above the maximum is clamped to it: with 5 and 2 both bounds become 2, so
            // the range is never inverted.
            float lower = std::min(sj->_minDistance, sj->_maxDistance), upper = sj->_maxDistance;
            float stretch = 0;
            // The tolerance decides when the spring engages, but stretch is measured from the
            // bound itself. With a maximum of 2 and a tolerance of 0.1, distance 2.05 is slack
            // while 2.5 gives a stretch of 0.5.
            if (dist > upper + sj->_tolerance)
                stretch = dist - upper;
            else if (dist < lower - sj->_tolerance)
                stretch = dist - lower;
            // Inside its range the spring is slack: neither spring nor damper acts.
            if (dist < 1e-6f || stretch == 0) {
                s.springForce = Vector3::Zero();
                continue;
            }
            btVector3 dir = d / dist;
            btRigidBody& ba = *a.body;
            // Bullet wants the point as an offset from the centre of mass, and the result includes
            // the velocity due to spin.
            btVector3 va = ba.getVelocityInLocalPoint(pa - ba.getCenterOfMassPosition());
            btVector3 vb(0, 0, 0);
            if (s.connected) {
                btRigidBody& bb = *s.connected->_state->body;
                vb = bb.getVelocityInLocalPoint(pb - bb.getCenterOfMassPosition());
            }
            // Positive pulls the anchors together, negative pushes them apart. Spring 10, stretch
            // 0.5, damper 0.2 and anchors separating at 1 unit per second give 5 + 0.2 = 5.2.
            float magnitude = sj->_spring * stretch + sj->_damper * (vb - va).dot(dir);
            btVector3 force = dir * magnitude;
            s.springForce = FromBt(force);
            if (!ba.isStaticOrKinematicObject()) {
                ba.applyForce(force, pa - ba.getCenterOfMassPosition());
                // Waking only for a noticeable force lets a body at rest on a nearly balanced
                // spring fall asleep.
                if (std::fabs(magnitude) > 1e-4f) ba.activate();
            }
            if (s.connected) {
                btRigidBody& bb = *s.connected->_state->body;
                if (!bb.isStaticOrKinematicObject()) {
                    bb.applyForce(-force, pb - bb.getCenterOfMassPosition());
                    if (std::fabs(magnitude) > 1e-4f) bb.activate();
                }
            }
            continue;
        }
        ConfigurableJoint* cj = s.configurable;
        if (!cj || !s.constraint) continue;
        bool slerp = cj->_rotationDriveMode == RotationDriveMode::Slerp;
        const JointDrive* drives[3] = {slerp ? &cj->_slerpDrive : &cj->_angularXDrive,
                                       slerp ? &cj->_slerpDrive : &cj->_angularYZDrive,
                                       slerp ? &cj->_slerpDrive : &cj->_angularYZDrive};
        // Values from 3e38 up, close to the largest float, count as unlimited. Checking two
        // entries is enough because the third is always the same drive as the second.
        if (drives[0]->maximumForce >= 3e38f && drives[1]->maximumForce >= 3e38f) continue;
        auto* c = static_cast<btGeneric6DofSpring2Constraint*>(s.constraint.get());
        // Refreshes the constraint's cached angles from the current body poses before getAngle
        // reads them.
        c->calculateTransforms();
        btVector3 target;
        btGeneric6DofSpring2Constraint::matrixToEulerXYZ(btMatrix3x3(ToBt(cj->_targetRotation)), target);
        for (int i = 0; i < 3; ++i) {
            const JointDrive& d = *drives[i];
            if (d.positionSpring <= 0 || d.maximumForce >= 3e38f) continue;
            float error = std::fabs(c->getAngle(i) - target[i]);
            float k = d.positionSpring;
            // Lowers the stiffness so that error times stiffness equals the maximum. With an error
            // of 0.5 rad, spring 1000 and maximum 100, the torque would be 500, so k becomes 100 /
            // 0.5 = 200.
            if (error * k > d.maximumForce) k = std::max(0.0f, d.maximumForce) / error;
            // Written on every pass even when not reduced, so full stiffness comes back once the
            // error is small enough.
            c->setStiffness(3 + i, k, false);
        }
    }
}

// Compares the load on each built joint with its break thresholds. Spring joints use the force
// stored by ApplySpringJoints and constraints use the solver's feedback, so both must have run for
// the values to be current.
void PhysicsWorld::CheckBreaks(float dt) {
    (void)dt;
    for (Joint* j : _joints) {
        JointState& s = *j->_state;
        if (!s.built || s.broken) continue;
        float force = 0, torque = 0;
        if (s.spring) {
            force = s.springForce.Magnitude();
        } else if (s.constraint && s.usesFeedback) {
            force = s.feedback.m_appliedForceBodyA.length();
            torque = s.feedback.m_appliedTorqueBodyA.length();
        } else {
            // A constraint without feedback has two infinite thresholds and cannot break.
            continue;
        }
        // An infinite threshold is never exceeded, so a joint with only one finite limit breaks on
        // that one alone. For a spring joint torque stays 0.
        if (force > j->_breakForce || torque > j->_breakTorque) {
            s.broken = true;
            s.breakForceSeen = force;
            // Tearing down leaves the joint's slot in _joints untouched, so this loop can
            // continue; the broken flag makes later passes skip it.
            TearDownJoint(*j);
            _broken.push_back(j);
        }
    }
}

} // namespace engine::physics
