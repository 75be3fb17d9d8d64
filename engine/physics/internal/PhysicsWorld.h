// The Bullet world behind the physics components. Internal to engine/physics: only the module's
// .cpp files include it, so Bullet's headers stay out of the game. One world exists per Engine;
// it is made on first use, stepped from Engine::onPhysicsStep and dropped with the engine.
//
// Bodies are btRigidBody objects whose frame is the centre of their shape: a body with one
// collider uses that collider's shape directly (offset folded into the body frame), a body with
// several uses a compound. Static colliders and triggers are plain collision objects; a trigger
// of a body follows the body each step. Registration changes are queued and applied by Flush(),
// which runs before every step and every query.
#pragma once

#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsTypes.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {
class Behaviour;
class Component;
class GameObject;
class Collider;
class Joint;
class Rigidbody;
class ConfigurableJoint;
class SpringJoint;
class Transform;
} // namespace engine

namespace engine::physics {

class ContactTracker;

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

struct Settings {
    Vector3 gravity{0, -9.81f, 0};
    bool queriesHitTriggers = true;
    int solverIterations = 6;
    int solverVelocityIterations = 1;
    float maxAngularSpeed = 7.0f;
    uint32_t layerMasks[32];
    Settings() {
        for (uint32_t& m : layerMasks)
            m = 0xffffffffu;
    }
};

// What a Bullet collision object's user index says it is.
enum class ObjectKind { Body = 1, Collider = 2, Query = 3 };
inline ObjectKind KindOf(const btCollisionObject& object) {
    return static_cast<ObjectKind>(object.getUserIndex());
}
inline void SetKind(btCollisionObject& object, ObjectKind kind) {
    object.setUserIndex(static_cast<int>(kind));
}

struct ColliderState {
    Collider* owner = nullptr;
    Rigidbody* body = nullptr; // attached body, null for a static collider
    std::unique_ptr<btCollisionShape> shape;
    btTransform shapeOffset = btTransform::getIdentity(); // shape in its object's frame (unscaled)
    btTransform poseInBody = btTransform::getIdentity();  // shape in the body's object frame
    std::unique_ptr<btCollisionObject> object;            // static colliders and triggers
    int childIndex = -1;                                  // position in the body's collider list
    uint64_t stamp = ~0ull;
    int layer = 0;
    Vector3 scale{1, 1, 1};
    const PhysicMaterial* material = nullptr;
    uint32_t materialRevision = 0;
    bool registered = false; // enabled and known to the world
    bool pending = false;    // waiting to be attached by Flush
    bool parked = false;     // left out of the world while its pose is not finite
    // Places in the world's lists, so that leaving them costs nothing to find (-1: not there).
    int32_t listIndex = -1, pendingIndex = -1, refreshIndex = -1;
    // Queries report each collider once: the query that last saw it, and where its hit went.
    uint32_t queryMark = 0;
    uint32_t queryIndex = 0;
    // Behaviours that hear this collider's contacts, kept while the components its objects had
    // when the list was made are all still there and no more were added.
    std::vector<Ref<Behaviour>> receivers;
    std::vector<Ref<Component>> receiverComponents;
    const GameObject* receiverObjects[2] = {nullptr, nullptr};
    size_t receiverCounts[2] = {0, 0};
};

struct BodyState {
    Rigidbody* owner = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    btTransform comOffset = btTransform::getIdentity(); // Bullet frame in the object's frame
    std::vector<Collider*> colliders;                   // solid colliders; compound child i is colliders[i]
    std::vector<Collider*> triggers;
    std::vector<Joint*> joints;                               // joints built on this body or connected to it
    std::vector<Ref<Joint>> waiting;                          // joints to build when this body is back
    btTransform kinematicTarget = btTransform::getIdentity(); // object pose to reach this step
    bool hasKinematicTarget = false;
    bool moved = false;                                      // kinematic: reached a target this step
    btVector3 inertia{1, 1, 1};                              // local inertia for inertiaMass
    btVector3 linearBefore{0, 0, 0}, angularBefore{0, 0, 0}; // velocities before the last step
    btTransform poseBefore = btTransform::getIdentity();     // and the pose
    float inertiaMass = 1.0f;
    bool shapeDirty = true;
    int32_t listIndex = -1, refreshIndex = -1; // places in the world's lists, as for colliders
    bool inWorld = false;
    bool registered = false;
    uint64_t stamp = ~0ull;
    int depth = 0;
};

struct JointState {
    enum class Kind { Configurable, Fixed, Spring } kind = Kind::Fixed;
    Joint* owner = nullptr;
    ConfigurableJoint* configurable = nullptr; // owner as its kind, looked up once
    SpringJoint* spring = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    btJointFeedback feedback;
    Rigidbody* body = nullptr;                                  // what the joint was built with
    Rigidbody* connected = nullptr;                             // null: the world
    btTransform frameInBody = btTransform::getIdentity();       // joint frame, body's Bullet frame
    btTransform frameInConnected = btTransform::getIdentity();  // in the connected Bullet frame or world
    btTransform frameObjBody = btTransform::getIdentity();      // the same in the objects' frames
    btTransform frameObjConnected = btTransform::getIdentity(); // (or world)
    Vector3 springForce; // spring joints: force on the body in the last step
    float breakForceSeen = 0.0f;
    bool captured = false;    // frames taken from the bodies' poses
    bool frameOnBody = false; // frameObjConnected is in a connected body's frame (else the world's)
    bool holdInWorld = false; // the connected body left: heldAt is where its frame was then
    btTransform heldAt = btTransform::getIdentity();
    bool retune = false;       // drives or limits changed: applied at the next flush
    bool limitsWarned = false; // reversed or negative limits were reported
    int32_t listIndex = -1;    // place in the world's joint list
    bool registered = false;
    bool built = false;
    bool dirty = true;
    bool broken = false;
    bool usesFeedback = false;
};

class PhysicsWorld {
public:
    // The running engine's world, made on first use; null when no engine runs.
    static PhysicsWorld* Get();
    // The world if one exists, without making one.
    static PhysicsWorld* Existing();
    // Settings for worlds made from now on (the enabled PhysicsSettings asset writes them).
    static Settings& Defaults();

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Settings& settings() { return _settings; }
    void ApplyGravity();
    void FilterChanged(); // layer matrix: every pair is looked at again
    void FilterChanged(Collider& c);

    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void ColliderChanged(Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void BodySettingsChanged(Rigidbody& rb);
    void AddJoint(Joint& j);
    void RemoveJoint(Joint& j);
    void JointChanged(Joint& j);
    void RetuneJoint(Joint& j);
    void ForgetCollider(const Collider& c); // destroyed: its ignore pairs go
    void ForgetBody(Rigidbody& rb);         // destroyed: joints waiting for it build without it

    // Applies queued registrations, shapes and joints, and (unless told not to) transforms moved
    // by code since the last step.
    void Flush(bool syncTransforms = true);
    void MarkDirty() { _dirty = true; }
    void Step(float dt);

    btDiscreteDynamicsWorld& Dynamics() { return *_world; }
    // The collider a hit on `object` (with compound child `childIndex`, or -1) stands for.
    Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;
    Rigidbody* BodyOf(const btCollisionObject* object) const;
    bool PairCollides(const Collider& a, const Collider& b) const;
    bool LayersCollide(int a, int b) const { return (_settings.layerMasks[a] >> b) & 1u; }

    // Ignored collider pairs, by instance ids.
    void SetIgnored(const Collider& a, const Collider& b, bool ignore);
    bool IsIgnored(const Collider& a, const Collider& b) const;

    // Scratch objects for queries, reused so that queries allocate nothing.
    btCollisionObject& QueryObject() { return _queryObject; }
    btSphereShape& QuerySphere() { return _querySphere; }
    btBoxShape& QueryBox() { return _queryBox; }
    std::vector<RaycastHit>& HitScratch() { return _hitScratch; }
    static ColliderState& StateOf(Collider& c);
    // A mark no collider carries yet, for a query to tag the colliders it has reported.
    uint32_t NextQueryMark();

    // Pose of an object's frame in Bullet terms (no scale).
    static btTransform PoseOf(const Transform& t);

    const std::vector<Collider*>& Colliders() const { return _colliders; }

private:
    friend class ContactTracker;
    struct Filter;

    bool ObjectsCollide(const btCollisionObject* a, const btCollisionObject* b) const;
    void Attach(Collider& c);
    void Detach(Collider& c);
    void BuildShape(Collider& c);
    void RebuildBody(BodyState& s);
    void RemoveFromWorld(BodyState& s);
    void ApplyBodySettings(BodyState& s);
    void BuildJoint(Joint& j);
    void TearDownJoint(Joint& j);
    void RetuneConfigurable(ConfigurableJoint& j, JointState& s);
    void SyncFromTransforms();
    void PlaceColliderObject(ColliderState& s);
    void ApplySpringJoints(float dt);
    void WriteBack();
    void CheckBreaks(float dt);
    void Refresh(btCollisionObject* object);
    void PushPending(Collider& c);
    void Compact();
    Rigidbody* BodyFor(Collider& c) const;
    bool PoseIsFinite(Collider& c) const;
    void ClearImpulses(btRigidBody& body);
    void Recover(BodyState& s);
    void RemoveObject(btCollisionObject* object);
    void SortBodies();

    Settings _settings;
    std::unique_ptr<btDefaultCollisionConfiguration> _config;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btDbvtBroadphase> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    std::unique_ptr<Filter> _filter;
    std::unique_ptr<ContactTracker> _contacts;

    // What leaves these lists leaves a hole (null), closed up at the next flush: many objects
    // leaving in one frame cost their number, not its square.
    std::vector<Rigidbody*> _bodies;   // parents before children
    std::vector<Collider*> _colliders; // every registered collider
    std::vector<Collider*> _pending;   // waiting for Attach
    std::vector<Joint*> _joints;
    bool _holes = false;
    std::vector<Joint*> _broken;
    std::vector<btCollisionObject*> _refresh;
    std::unordered_set<uint64_t> _ignored;
    std::unordered_map<uint64_t, int> _jointPairs; // bodies tied by a joint without collision
    bool _dirty = false;                           // something queued for Flush
    bool _bodiesUnsorted = false;
    bool _refreshAll = false;
    float _dampingStep = 0.0f;

    btCollisionObject _queryObject;
    btSphereShape _querySphere{1.0f};
    btBoxShape _queryBox{btVector3(1, 1, 1)};
    std::vector<RaycastHit> _hitScratch;
    uint32_t _queryMark = 0;
};

} // namespace engine::physics
