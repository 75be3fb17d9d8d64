/*
 * Wraps a Bullet dynamics world and keeps it in step with the engine's colliders, bodies, joints
 * and transforms. Changes are mostly only recorded, through dirty flags, a pending queue and a
 * refresh queue; Flush then attaches colliders, rebuilds bodies, builds joints, takes in
 * transforms moved by code and has Bullet judge changed pairs again. Step flushes, simulates once,
 * repairs bodies that went non-finite, writes poses back to the transforms and then handles joint
 * breaks and contacts. Change stamps tell the world's own writes from moves made by code. Bullet
 * places a body by its centre of mass, so comOffset converts between that frame and the frame of
 * the body's transform throughout.
 */
#include "engine/physics/internal/PhysicsWorld.h"

#include "engine/core/Engine.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/physics/internal/ContactTracker.h"
#include "engine/physics/internal/Finite.h"

#include <algorithm>
#include <cmath>

namespace engine::physics {
namespace {

// One world per engine run, stepped by that engine and gone with it.
struct PhysicsRun {
    // Members are destroyed in reverse order, so the step subscription goes before the world it
    // would step.
    std::unique_ptr<PhysicsWorld> world;
    Subscription step;
};
EngineLocal<PhysicsRun> g_run;

// The smaller id goes into the high half, so the order of the arguments does not matter: ids 7 and
// 3 give (3 << 32) | 7 either way.
uint64_t PairKey(const Collider& a, const Collider& b) {
    uint32_t x = static_cast<uint32_t>(a.GetInstanceID()), y = static_cast<uint32_t>(b.GetInstanceID());
    if (x > y) std::swap(x, y);
    return (static_cast<uint64_t>(x) << 32) | y;
}

// A sphere cannot be stretched unevenly, so it takes the largest axis scale: (1, -3, 2) gives 3.
float ScaleMax(const Vector3& s) {
    return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

float Volume(const ColliderShape& shape, const Vector3& s) {
    switch (shape.kind) {
    case ColliderShape::Kind::Box:
        // The sign is dropped because a mirrored scale would otherwise give a negative weight: a 2
        // x 1 x 1 box scaled by (1, -3, 1) counts as 6.
        return std::fabs(shape.size.x * s.x * shape.size.y * s.y * shape.size.z * s.z);
    case ColliderShape::Kind::Sphere: {
        float r = shape.radius * ScaleMax(s);
        return 4.18879f * r * r * r;
    }
    case ColliderShape::Kind::Capsule: {
        float r = shape.radius, h = shape.height;
        return 3.14159f * r * r * std::max(0.0f, h - 2 * r) + 4.18879f * r * r * r;
    }
    }
    return 1.0f;
}

bool Finite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

// The rows of the basis are tested too, since a rotation can be NaN while the position is still
// good.
bool Finite(const btTransform& t) {
    const btMatrix3x3& m = t.getBasis();
    return Finite(t.getOrigin()) && Finite(m[0]) && Finite(m[1]) && Finite(m[2]);
}

// Creation order of what a collision object stands for: a key that is the same in every build
// and after any history of objects made and destroyed, unlike the object's address.
int32_t CreationKey(const btCollisionObject* o) {
    // The instance id is read from the owner in the state behind the user pointer, so the kind
    // must be tested before the cast. Any other kind has no owner and sorts as 0.
    if (KindOf(*o) == ObjectKind::Body)
        return static_cast<const BodyState*>(o->getUserPointer())->owner->GetInstanceID();
    if (KindOf(*o) == ObjectKind::Collider)
        return static_cast<const ColliderState*>(o->getUserPointer())->owner->GetInstanceID();
    return 0;
}

// Positions may differ by up to 1e-6 units, as the limit is on the squared length. A quaternion
// and its negative are the same rotation, hence the absolute value of the dot product.
bool SamePose(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-12f &&
           std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-7f;
}

// Bullet's damping multiplies velocity by (1 - d)^dt each step; our drag divides it by
// (1 + drag * dt).
float DampingFor(float drag, float dt) {
    // Solves (1 - d)^dt = 1 / (1 + drag * dt) for d. With drag 1 and dt 0.02, 1.02^-50 is about
    // 0.37, so d is about 0.63, and 0.37^0.02 gives back 1 / 1.02. The result holds for one step
    // length only, which is why Step applies the settings again when dt changes.
    if (drag <= 0 || dt <= 0) return 0;
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

btScalar CombineFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return btScalar(0.5) * (a->getFriction() + b->getFriction());
}

btScalar CombineRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return btScalar(0.5) * (a->getRestitution() + b->getRestitution());
}

} // namespace

// Hands the caller's own test result back, so that a setter can log and decide whether to store
// the value in one expression.
bool Accept(bool ok, const char* setter, const Object* context) {
    if (!ok) Log::Error(std::string("Non-finite value refused by ") + setter + ".", context);
    return ok;
}

// Decides which pairs of collision objects the broadphase keeps: layers, ignored pairs, joints,
// static-static and same-body pairs.
struct PhysicsWorld::Filter : btOverlapFilterCallback {
    PhysicsWorld* world = nullptr;
    // Bullet asks when two bounds start to overlap and then keeps the pair. A later change of
    // layer or ignored pair therefore has no effect on that pair until one of its objects is
    // refreshed.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return world->ObjectsCollide(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                     static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
};

// Makes the world on first use within an engine run, and returns null when no engine exists. Code
// that must not bring a world into being uses Existing instead.
PhysicsWorld* PhysicsWorld::Get() {
    if (!Engine::Exists()) return nullptr;
    PhysicsRun& run = g_run.Get();
    if (run.world) return run.world.get();
    run.world = std::make_unique<PhysicsWorld>();
    // The world is looked up on each step through Peek, so the callback holds no pointer of its
    // own and cannot create a run by asking.
    run.step = Engine::Current().onPhysicsStep.Subscribe([](float dt) {
        if (PhysicsRun* r = g_run.Peek(); r && r->world) r->world->Step(dt);
    });
    return run.world.get();
}

PhysicsWorld* PhysicsWorld::Existing() {
    PhysicsRun* run = g_run.Peek();
    return run ? run->world.get() : nullptr;
}

// A function-local static, so it does not belong to any one world: settings applied before a world
// exists wait here, and the constructor copies them. A later change here does not reach a world
// already made.
Settings& PhysicsWorld::Defaults() {
    static Settings defaults;
    return defaults;
}

PhysicsWorld::PhysicsWorld() : _settings(Defaults()) {
    _config = std::make_unique<btDefaultCollisionConfiguration>();
    _dispatcher = std::make_unique<btCollisionDispatcher>(_config.get());
    _broadphase = std::make_unique<btDbvtBroadphase>();
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _world = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                       _config.get());
    // The filter is in place before any object is added, so no pair enters the cache unjudged.
    _filter = std::make_unique<Filter>();
    _filter->world = this;
    _world->getPairCache()->setOverlapFilterCallback(_filter.get());
    _contacts = std::make_unique<ContactTracker>();
    // These two hooks are Bullet globals, not members of this world; they replace its product of
    // the two values by their average.
    gCalculateCombinedFrictionCallback = &CombineFriction;
    gCalculateCombinedRestitutionCallback = &CombineRestitution;
    ApplyGravity();
    SetKind(_queryObject, ObjectKind::Query);
    _queryObject.setActivationState(DISABLE_DEACTIVATION);
    _hitScratch.reserve(64);
}

PhysicsWorld::~PhysicsWorld() {
    // Components outlive the world only while the engine tears down; leave them detached.
    Compact();
    // Constraints leave first because they point at the bodies, then the bodies, then the separate
    // collider objects. Compact has just closed the holes, so these loops need no null tests.
    for (Joint* j : _joints)
        if (j->_state && j->_state->constraint) {
            _world->removeConstraint(j->_state->constraint.get());
            j->_state->constraint.reset();
            j->_state->built = false;
        }
    for (Rigidbody* rb : _bodies)
        if (rb->_state && rb->_state->inWorld) {
            RemoveObject(rb->_state->body.get());
            rb->_state->inWorld = false;
        }
    for (Collider* c : _colliders)
        if (c->_state && c->_state->object) RemoveObject(c->_state->object.get());
}

void PhysicsWorld::ApplyGravity() {
    _world->setGravity(ToBt(_settings.gravity));
    // This may run between flushes, when the list can still hold the nulls that RemoveBody leaves,
    // so each entry is tested. In the constructor the list is still empty.
    for (Rigidbody* rb : _bodies)
        if (rb && rb->_state->inWorld) rb->_state->body->activate(true);
}

ColliderState& PhysicsWorld::StateOf(Collider& c) {
    return *c._state;
}

// Gives each query a number of its own, so marks left on colliders by earlier queries need no
// clearing. Zero is never handed out: after 4294967295 the counter wraps, all marks are reset to 0
// and the query gets 1.
uint32_t PhysicsWorld::NextQueryMark() {
    if (++_queryMark == 0) {
        // Wrapped: no collider may keep a mark that a new query could be handed again.
        for (Collider* c : _colliders)
            if (c) c->_state->queryMark = 0;
        _queryMark = 1;
    }
    return _queryMark;
}

// Position and rotation only. Scale cannot live in a rigid pose, so BuildShape works it into the
// shape's size and centre instead.
btTransform PhysicsWorld::PoseOf(const Transform& t) {
    return btTransform(ToBt(t.Rotation()), ToBt(t.Position()));
}

// --- filtering -------------------------------------------------------------------------------

bool PhysicsWorld::PairCollides(const Collider& a, const Collider& b) const {
    if (!LayersCollide(a.gameObject().Layer(), b.gameObject().Layer())) return false;
    return !IsIgnored(a, b);
}

void PhysicsWorld::SetIgnored(const Collider& a, const Collider& b, bool ignore) {
    // Only the set changes here. Pairs that Bullet already holds are judged again once an object
    // is refreshed, see FilterChanged. Ignoring a pair twice still takes just one restore.
    if (ignore)
        _ignored.insert(PairKey(a, b));
    else
        _ignored.erase(PairKey(a, b));
}

bool PhysicsWorld::IsIgnored(const Collider& a, const Collider& b) const {
    return !_ignored.empty() && _ignored.count(PairKey(a, b)) != 0;
}

bool PhysicsWorld::ObjectsCollide(const btCollisionObject* a, const btCollisionObject* b) const {
    // A query object stands for neither a body nor a collider, so the casts below would not hold
    // for it.
    if (KindOf(*a) == ObjectKind::Query || KindOf(*b) == ObjectKind::Query) return true;
    Rigidbody* ra = BodyOf(a);
    Rigidbody* rb = BodyOf(b);
    // Covers a body's own triggers against its solid shape, and its triggers against each other.
    if (ra && ra == rb) return false;
    // Lists of what each object stands for: a body's solid colliders, or one collider.
    const Collider* single[2] = {nullptr, nullptr};
    const std::vector<Collider*>* lists[2] = {nullptr, nullptr};
    const btCollisionObject* objs[2] = {a, b};
    bool trigger = false;
    for (int i = 0; i < 2; ++i) {
        if (KindOf(*objs[i]) == ObjectKind::Body) {
            lists[i] = &static_cast<BodyState*>(objs[i]->getUserPointer())->colliders;
            // A body without solid colliders is in the world with an empty shape and has nothing
            // that could touch.
            if (lists[i]->empty()) return false;
        } else {
            single[i] = static_cast<ColliderState*>(objs[i]->getUserPointer())->owner;
            trigger = trigger || single[i]->IsTrigger();
        }
    }
    // Something must move: a dynamic body, or a trigger on any body.
    bool dynamic = (ra && !ra->IsKinematic() && KindOf(*a) == ObjectKind::Body) ||
                   (rb && !rb->IsKinematic() && KindOf(*b) == ObjectKind::Body);
    // A resting wall against a kinematic body is dropped, as nothing there can be pushed. A
    // trigger on a kinematic body against that wall is kept, and so is a static trigger against a
    // kinematic body. Two static objects are dropped even if one is a trigger.
    if (!dynamic && !(trigger && (ra || rb))) return false;
    if (ra && rb && !_jointPairs.empty()) {
        // The key is packed as in PairKey, but from the ids of the bodies rather than of
        // colliders.
        uint32_t x = static_cast<uint32_t>(ra->GetInstanceID()),
                 y = static_cast<uint32_t>(rb->GetInstanceID());
        if (x > y) std::swap(x, y);
        if (_jointPairs.count((static_cast<uint64_t>(x) << 32) | y)) return false;
    }
    // A compound collides when any of its colliders may touch the other side.
    auto each = [&](int i, auto&& fn) {
        // Calls fn on the one collider or on each of the body's solid ones and stops at the first
        // yes. Nested below, it keeps the pair as soon as one combination is allowed, so the
        // answer is for the objects as wholes and not for single children.
        if (single[i]) return fn(*single[i]);
        for (Collider* c : *lists[i])
            if (fn(*c)) return true;
        return false;
    };
    return each(0, [&](const Collider& ca) {
        return each(1, [&](const Collider& cb) { return PairCollides(ca, cb); });
    });
}

namespace {
// Points at the place in the state that holds the object's position in _refresh, with -1 for not
// queued. The caller reads and writes through it. Null means the object is neither a body nor a
// collider.
int32_t* RefreshSlot(btCollisionObject* o) {
    if (KindOf(*o) == ObjectKind::Body) return &static_cast<BodyState*>(o->getUserPointer())->refreshIndex;
    if (KindOf(*o) == ObjectKind::Collider)
        return &static_cast<ColliderState*>(o->getUserPointer())->refreshIndex;
    return nullptr;
}
} // namespace

void PhysicsWorld::Refresh(btCollisionObject* object) {
    // Without a broadphase handle the object is not in the world, and its pairs will be judged
    // afresh when it enters.
    if (!object || !object->getBroadphaseHandle()) return;
    int32_t* slot = RefreshSlot(object);
    if (!slot || *slot >= 0) return; // not ours, or queued already
    *slot = static_cast<int32_t>(_refresh.size());
    _refresh.push_back(object);
}

// An object leaving the world must not stay queued for a refresh: the queue would outlive it.
void PhysicsWorld::RemoveObject(btCollisionObject* object) {
    // The entry is blanked and not erased, because the slots of the other queued objects are
    // indices into the same list. Flush drops the nulls.
    if (int32_t* slot = RefreshSlot(object); slot && *slot >= 0) {
        _refresh[static_cast<size_t>(*slot)] = nullptr;
        *slot = -1;
    }
    // Bullet keeps rigid bodies in lists of its own besides the common object list, so they must
    // leave by their own call.
    if (auto* body = btRigidBody::upcast(object))
        _world->removeRigidBody(body);
    else
        _world->removeCollisionObject(object);
}

void PhysicsWorld::FilterChanged() {
    // Only sets a flag, so many changes in a row cost one pass at the next flush.
    _refreshAll = true;
}

// Queues whichever object carries this collider: its own if it is static or a trigger, otherwise
// that of its body. A collider still pending has neither, and needs nothing, since Attach reads
// its layer anew.
void PhysicsWorld::FilterChanged(Collider& c) {
    ColliderState* s = c._state.get();
    if (!s || !s->registered) return;
    if (s->object)
        Refresh(s->object.get());
    else if (s->body)
        Refresh(s->body->_state->body.get());
}

void PhysicsWorld::ForgetCollider(const Collider& c) {
    if (_ignored.empty()) return;
    // The id can sit in either half of a key, depending on whether it was the smaller of the pair,
    // so the whole set is searched.
    uint32_t id = static_cast<uint32_t>(c.GetInstanceID());
    for (auto it = _ignored.begin(); it != _ignored.end();)
        if (static_cast<uint32_t>(*it >> 32) == id || static_cast<uint32_t>(*it) == id)
            it = _ignored.erase(it);
        else
            ++it;
}

// Maps a hit on a Bullet object back to a collider. RebuildBody adds compound children in the
// order of the body's list, so child i is list[i]. A lone collider is used without a compound, so
// its index is ignored; an index out of range falls back to the first collider.
Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) const {
    if (KindOf(*object) == ObjectKind::Collider)
        return static_cast<ColliderState*>(object->getUserPointer())->owner;
    if (KindOf(*object) != ObjectKind::Body) return nullptr;
    auto& list = static_cast<BodyState*>(object->getUserPointer())->colliders;
    if (list.empty()) return nullptr;
    if (list.size() == 1) return list[0];
    if (childIndex < 0 || childIndex >= static_cast<int>(list.size())) return list[0];
    return list[static_cast<size_t>(childIndex)];
}

Rigidbody* PhysicsWorld::BodyOf(const btCollisionObject* object) const {
    if (KindOf(*object) == ObjectKind::Body) return static_cast<BodyState*>(object->getUserPointer())->owner;
    // For a static collider the state's body is null, so the answer is null too. A trigger that
    // follows a body gives that body.
    if (KindOf(*object) == ObjectKind::Collider)
        return static_cast<ColliderState*>(object->getUserPointer())->body;
    return nullptr;
}

// --- colliders -------------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& c) {
    // The state may be left from an earlier registration. Nothing enters Bullet here: the collider
    // is listed and queued, and Attach does the work at the next flush, when its body and pose are
    // read.
    if (!c._state) c._state = std::make_unique<ColliderState>();
    ColliderState& s = *c._state;
    s.owner = &c;
    if (s.registered) return;
    s.registered = true;
    s.listIndex = static_cast<int32_t>(_colliders.size());
    _colliders.push_back(&c);
    s.pending = true;
    PushPending(c);
}

// Expects the caller to have set pending. The stored index lets RemoveCollider blank the entry
// without a search.
void PhysicsWorld::PushPending(Collider& c) {
    c._state->pendingIndex = static_cast<int32_t>(_pending.size());
    _pending.push_back(&c);
    _dirty = true;
}

// Closes the holes that bodies, colliders and joints leaving the world left in its lists.
void PhysicsWorld::Compact() {
    if (!_holes) return;
    _holes = false;
    // Survivors keep their order, and each learns its new index: {A, null, C} becomes {A, C} with
    // indices 0 and 1. The order matters, since bodies and colliders are attached and simulated in
    // it.
    auto close = [](auto& list) {
        size_t out = 0;
        for (auto* item : list)
            if (item) {
                item->_state->listIndex = static_cast<int32_t>(out);
                list[out++] = item;
            }
        list.resize(out);
    };
    close(_bodies);
    close(_colliders);
    close(_joints);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    ColliderState* s = c._state.get();
    if (!s || !s->registered) return;
    // Must come before the flags and indices are cleared. If the collider is pending, Detach
    // returns at once, as nothing is attached then.
    Detach(c);
    s->registered = false;
    // Flush takes the queue away by a swap, so the stored index may refer to a list that is no
    // longer _pending. The entry is blanked only if it really is this collider.
    if (s->pending && s->pendingIndex >= 0 && static_cast<size_t>(s->pendingIndex) < _pending.size() &&
        _pending[static_cast<size_t>(s->pendingIndex)] == &c)
        _pending[static_cast<size_t>(s->pendingIndex)] = nullptr;
    s->pending = false;
    s->pendingIndex = -1;
    // Leaves a hole and does not erase, so the list indices of the others stay valid until
    // Compact.
    _colliders[static_cast<size_t>(s->listIndex)] = nullptr;
    s->listIndex = -1;
    _holes = true;
    _contacts->Forget(c);
}

void PhysicsWorld::ColliderChanged(Collider& c) {
    ColliderState* s = c._state.get();
    if (!s || !s->registered || s->pending) return;
    // Detach comes before pending is set, because it does nothing for a pending collider and the
    // old shape would stay in the world.
    Detach(c);
    s->pending = true;
    PushPending(c);
}

void PhysicsWorld::BuildShape(Collider& c) {
    ColliderState& s = *c._state;
    ColliderShape shape = c.Shape();
    Vector3 scale = c.transform().LossyScale();
    // Kept so that SyncFromTransforms can tell a change of scale, which needs a new shape, from a
    // plain move.
    s.scale = scale;
    Vector3 center = Vector3::Scale(shape.center, scale);
    s.shapeOffset = btTransform(btQuaternion::getIdentity(), ToBt(center));
    switch (shape.kind) {
    case ColliderShape::Kind::Box: {
        Vector3 half = Vector3::Scale(shape.size, scale) * 0.5f;
        // Mirrored scales are made positive, and a flat box keeps a half extent of at least 0.0001
        // so that it never collapses to zero thickness.
        half = {std::max(std::fabs(half.x), 1e-4f), std::max(std::fabs(half.y), 1e-4f),
                std::max(std::fabs(half.z), 1e-4f)};
        auto box = std::make_unique<btBoxShape>(ToBt(half));
        // The collision margin shrinks with thin boxes: a smallest half extent of 0.05 gives 0.01,
        // while from 0.2 upwards it stays at 0.04.
        box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
        s.shape = std::move(box);
        break;
    }
    case ColliderShape::Kind::Sphere:
        s.shape = std::make_unique<btSphereShape>(std::max(1e-4f, shape.radius * ScaleMax(scale)));
        break;
    case ColliderShape::Kind::Capsule: {
        // The scale along the capsule's axis lengthens it, and the larger of the other two widens
        // it. Bullet wants the length between the cap centres: height 2, radius 0.5 and scale (1,
        // 2, 1) along y give 4 - 1 = 3.
        int d = std::clamp(shape.direction, 0, 2);
        float axisScale = std::fabs(scale[d]);
        float radiusScale = std::max(std::fabs(scale[(d + 1) % 3]), std::fabs(scale[(d + 2) % 3]));
        float r = std::max(1e-4f, shape.radius * radiusScale);
        float cylinder = shape.height * axisScale - 2 * r;
        // The caps meet or overlap, so no straight part is left and a sphere of the same radius
        // stands in.
        if (cylinder <= 0)
            s.shape = std::make_unique<btSphereShape>(r);
        else if (d == 0)
            s.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
        else if (d == 1)
            s.shape = std::make_unique<btCapsuleShape>(r, cylinder);
        else
            s.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
        break;
    }
    }
    s.material = c.Material();
    // The revision is remembered so that SyncFromTransforms notices later edits to the material.
    s.materialRevision = s.material ? s.material->Revision() : 0;
}

// Finds the collider's body and puts it in the world: into the body's shape, as a trigger that
// follows the body, or as a static object.
void PhysicsWorld::Attach(Collider& c) {
    ColliderState& s = *c._state;
    // Cleared even when the collider ends up parked. SyncFromTransforms skips pending colliders,
    // so it would otherwise never see the pose become finite again.
    s.pending = false;
    s.layer = c.gameObject().Layer();
    s.stamp = c.transform().ChangeStamp();
    // Non-finite bounds in the broadphase would make rays miss everything: such a collider waits
    // outside the world until its pose is finite again.
    if (!PoseIsFinite(c)) {
        // Logged on the change only, so a collider that stays non-finite does not fill the log
        // each time it is tried.
        if (!s.parked) Log::Error("A collider's pose is not finite; it is left out of physics.", &c);
        s.parked = true;
        return;
    }
    s.parked = false;
    BuildShape(c);
    Rigidbody* rb = BodyFor(c);
    s.body = rb;
    if (rb) {
        BodyState& b = *rb->_state;
        // Pose of the shape relative to the body's transform, not to its centre of mass. Without
        // rotation or scale, a body at x = 10, a collider at x = 12 and a shape centre of 1 give
        // 3.
        s.poseInBody = PoseOf(rb->transform()).inverse() * PoseOf(c.transform()) * s.shapeOffset;
        if (c.IsTrigger()) {
            b.triggers.push_back(&c);
        } else {
            // A solid collider gets no object of its own. It joins the body's list, and the flush
            // that called this rebuilds the body right after the pending colliders are done.
            s.childIndex = static_cast<int>(b.colliders.size());
            b.colliders.push_back(&c);
            b.shapeDirty = true;
            return;
        }
    }
    // Its own collision object: a static collider or a trigger.
    s.object = std::make_unique<btCollisionObject>();
    s.object->setCollisionShape(s.shape.get());
    SetKind(*s.object, ObjectKind::Collider);
    s.object->setUserPointer(&s);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    // A trigger reports overlaps but pushes nothing. On a body it is kinematic, because
    // PlaceColliderObject moves it along; without a body it is static.
    if (c.IsTrigger())
        flags = btCollisionObject::CF_NO_CONTACT_RESPONSE |
                (rb ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT);
    s.object->setCollisionFlags(flags);
    // Bullet skips pairs in which both objects are asleep, so a trigger is kept awake to go on
    // seeing bodies that rest inside it.
    if (c.IsTrigger()) s.object->setActivationState(DISABLE_DEACTIVATION);
    s.object->setFriction(s.material ? s.material->DynamicFriction() : 0.6f);
    s.object->setRestitution(s.material ? s.material->Bounciness() : 0.0f);
    // Placed before it is added, so that the broadphase starts with the right bounds.
    PlaceColliderObject(s);
    _world->addCollisionObject(s.object.get(), btBroadphaseProxy::DefaultFilter,
                               btBroadphaseProxy::AllFilter);
}

// The nearest body at or above the collider that is in the world.
Rigidbody* PhysicsWorld::BodyFor(Collider& c) const {
    Rigidbody* rb = c.gameObject().GetComponentInParent<Rigidbody>();
    // Tests registered and not inWorld, because a flush attaches colliders before their body is
    // first built.
    return rb && rb->_state && rb->_state->registered ? rb : nullptr;
}

bool PhysicsWorld::PoseIsFinite(Collider& c) const {
    const Transform& t = c.transform();
    return physics::Finite(t.Position()) && physics::Finite(t.Rotation()) && physics::Finite(t.LossyScale());
}

void PhysicsWorld::PlaceColliderObject(ColliderState& s) {
    if (!s.object) return;
    btTransform pose;
    if (s.body) {
        BodyState& b = *s.body->_state;
        // While the body is in the world the simulated pose counts. Bullet stores it at the centre
        // of mass, so the inverse of comOffset leads back to the body's own frame, in which
        // poseInBody is given.
        pose =
            (b.inWorld ? b.body->getWorldTransform() * b.comOffset.inverse() : PoseOf(s.body->transform())) *
            s.poseInBody;
    } else {
        pose = PoseOf(s.owner->transform()) * s.shapeOffset;
    }
    s.object->setWorldTransform(pose);
    s.object->setInterpolationWorldTransform(pose);
    // Before the object has entered the world there are no bounds to update.
    if (s.object->getBroadphaseHandle()) _world->updateSingleAabb(s.object.get());
}

void PhysicsWorld::Detach(Collider& c) {
    ColliderState& s = *c._state;
    if (s.pending) return;
    if (s.object) {
        // The object leaves the world before it is freed, and the shape it uses is released only
        // at the end.
        RemoveObject(s.object.get());
        s.object.reset();
    }
    if (s.body) {
        BodyState& b = *s.body->_state;
        // The trigger flag may have been switched since the collider was attached, so both lists
        // of the body are searched whatever it says now.
        if (c.IsTrigger() || std::find(b.triggers.begin(), b.triggers.end(), &c) != b.triggers.end())
            std::erase(b.triggers, &c);
        auto it = std::find(b.colliders.begin(), b.colliders.end(), &c);
        if (it != b.colliders.end()) {
            b.colliders.erase(it);
            // Later colliders move up by one. Their childIndex must follow, since compound
            // children are numbered by the place in this list.
            for (size_t i = 0; i < b.colliders.size(); ++i)
                b.colliders[i]->_state->childIndex = static_cast<int>(i);
            b.shapeDirty = true;
            // The shape goes now: Bullet must not keep a pointer to it.
            if (b.inWorld) RebuildBody(b);
        }
    }
    s.body = nullptr;
    s.childIndex = -1;
    s.shape.reset();
}

// --- bodies ----------------------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (!rb._state) rb._state = std::make_unique<BodyState>();
    BodyState& s = *rb._state;
    s.owner = &rb;
    if (s.registered) return;
    s.registered = true;
    s.shapeDirty = true;
    s.stamp = ~0ull;
    s.listIndex = static_cast<int32_t>(_bodies.size());
    _bodies.push_back(&rb);
    // The new body is appended whatever its depth, so SortBodies must run its sort at the next
    // step.
    _bodiesUnsorted = true;
    _dirty = true;
    // Colliders at and below the body now belong to it (unless a nearer body claims them).
    for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>())
        if (c->_state && c->_state->registered) ColliderChanged(*c);
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    BodyState* s = rb._state.get();
    if (!s || !s->registered) return;
    // Joints on or to this body come down first; Bullet's constraints point at the body. A joint
    // that loses its connected body remembers where its frame was, to hold its body there.
    for (Joint* j : std::vector<Joint*>(s->joints)) {
        JointState& js = *j->_state;
        // The frame's world pose can be read only while the body is simulated, so it is taken
        // before the constraint is torn down and the body leaves.
        if (js.connected == &rb && js.built && s->inWorld) {
            js.heldAt = s->body->getWorldTransform() * s->comOffset.inverse() * js.frameObjConnected;
            js.holdInWorld = true;
        }
        TearDownJoint(*j);
        js.dirty = true;
        _dirty = true;
    }
    s->joints.clear();
    // Velocities go back to the component, where RebuildBody picks them up if the body is added
    // again.
    if (s->inWorld) {
        rb._velocity = FromBt(s->body->getLinearVelocity());
        rb._angularVelocity = FromBt(s->body->getAngularVelocity());
    }
    RemoveFromWorld(*s);
    s->registered = false;
    _bodies[static_cast<size_t>(s->listIndex)] = nullptr;
    s->listIndex = -1;
    _holes = true;
    // Both lists are copied before they are cleared below. Each collider is queued again, and at
    // the next flush it joins another body further up or becomes static.
    std::vector<Collider*> attached = s->colliders;
    attached.insert(attached.end(), s->triggers.begin(), s->triggers.end());
    for (Collider* c : attached) {
        ColliderState& cs = *c->_state;
        if (cs.object) {
            RemoveObject(cs.object.get());
            cs.object.reset();
        }
        cs.body = nullptr;
        cs.childIndex = -1;
        cs.pending = true;
        PushPending(*c);
    }
    _dirty = true;
    s->colliders.clear();
    s->triggers.clear();
    s->compound.reset();
    s->body.reset();
}

void PhysicsWorld::ForgetBody(Rigidbody& rb) {
    if (!rb._state) return;
    // Joints that waited for this body are marked dirty, so that they are tried again. RebuildBody
    // calls this when the body enters the world. Entries that no longer give a registered joint
    // are skipped.
    for (Ref<Joint>& r : rb._state->waiting)
        if (Joint* j = r.Get(); j && j->_state && j->_state->registered) {
            j->_state->dirty = true;
            _dirty = true;
        }
    rb._state->waiting.clear();
}

void PhysicsWorld::RemoveFromWorld(BodyState& s) {
    // Only the place in the world is given up. The Bullet body itself stays, so RebuildBody can
    // change its shape and add it again.
    if (!s.inWorld) return;
    RemoveObject(s.body.get());
    s.inWorld = false;
}

void PhysicsWorld::BodySettingsChanged(Rigidbody& rb) {
    BodyState* s = rb._state.get();
    if (!s || !s->registered) return;
    // Switching between kinematic and dynamic takes a full rebuild, because ObjectsCollide judges
    // pairs by it and leaving and entering the world makes Bullet ask again. Other settings are
    // applied in place.
    if (s->inWorld && s->body->isKinematicObject() != rb._isKinematic) {
        s->shapeDirty = true;
        _dirty = true;
        return;
    }
    if (s->inWorld) ApplyBodySettings(*s);
}

// Builds the body's shape, mass and frame from its colliders and (re)enters it in the world.
void PhysicsWorld::RebuildBody(BodyState& s) {
    Rigidbody& rb = *s.owner;
    s.shapeDirty = false;
    // Read with the old comOffset, before the shape changes it. A body in the world keeps its
    // simulated pose and velocities; one that is entering takes them from the transform and the
    // component.
    btTransform objectPose =
        s.inWorld ? s.body->getWorldTransform() * s.comOffset.inverse() : PoseOf(rb.transform());
    btVector3 linear = s.inWorld ? s.body->getLinearVelocity() : ToBt(rb._velocity);
    btVector3 angular = s.inWorld ? s.body->getAngularVelocity() : ToBt(rb._angularVelocity);
    bool entering = !s.inWorld;
    // Bullet's cached pairs and contacts refer to the old shape, so the body leaves before the
    // shape is replaced.
    RemoveFromWorld(s);

    btCollisionShape* shape = nullptr;
    btVector3 inertia(0, 0, 0);
    float mass = rb._mass;
    // Kept alive until the body has its new shape and is back in the world, as the body still
    // points at it until then.
    std::unique_ptr<btCompoundShape> oldCompound = std::move(s.compound);
    if (s.colliders.empty()) {
        // A body without solid colliders still moves under forces. Its inertia is made up as a
        // tenth of the mass on each axis, so mass 10 gives 1.
        if (!s.empty) s.empty = std::make_unique<btEmptyShape>();
        shape = s.empty.get();
        s.comOffset.setIdentity();
        inertia = btVector3(1, 1, 1) * (0.1f * mass);
    } else if (s.colliders.size() == 1) {
        ColliderState& c = *s.colliders[0]->_state;
        shape = c.shape.get();
        // The shape is used directly, and its origin becomes the centre of mass.
        s.comOffset = c.poseInBody;
        shape->calculateLocalInertia(mass, inertia);
    } else {
        s.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(s.colliders.size()));
        std::vector<btScalar> masses;
        float total = 0;
        for (Collider* c : s.colliders) {
            s.compound->addChildShape(c->_state->poseInBody, c->_state->shape.get());
            // Mass is shared out by volume: volumes of 1 and 3 in a body of mass 8 get 2 and 6.
            // The lower limit keeps total above zero for tiny shapes.
            float v = std::max(1e-6f, Volume(c->Shape(), c->_state->scale));
            masses.push_back(v);
            total += v;
        }
        for (btScalar& m : masses)
            m *= mass / total;
        // Bullet takes the body's origin as its centre of mass and expects inertia along the
        // body's axes. The children are therefore moved into the principal frame, and comOffset
        // records that frame so that the object itself stays where it was.
        btTransform principal;
        s.compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
        for (int i = 0; i < s.compound->getNumChildShapes(); ++i)
            s.compound->updateChildTransform(i, principal.inverse() * s.compound->getChildTransform(i),
                                             false);
        // The updates above pass false to put off the bounds, which are then computed once for all
        // children.
        s.compound->recalculateLocalAabb();
        s.comOffset = principal;
        shape = s.compound.get();
    }
    if (!s.body) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        s.body = std::make_unique<btRigidBody>(info);
        SetKind(*s.body, ObjectKind::Body);
        s.body->setUserPointer(&s);
    } else {
        // The same Bullet body is reused across rebuilds, so its user pointer and address stay the
        // same.
        s.body->setCollisionShape(shape);
    }
    btTransform pose = objectPose * s.comOffset;
    s.body->setWorldTransform(pose);
    s.body->setInterpolationWorldTransform(pose);
    s.inertia = inertia;
    s.inertiaMass = mass;
    ApplyBodySettings(s);
    // A kinematic body starts without velocity; whatever it had while dynamic is dropped.
    s.body->setLinearVelocity(rb._isKinematic ? btVector3(0, 0, 0) : linear);
    s.body->setAngularVelocity(rb._isKinematic ? btVector3(0, 0, 0) : angular);
    s.body->setInterpolationLinearVelocity(s.body->getLinearVelocity());
    s.body->setInterpolationAngularVelocity(s.body->getAngularVelocity());
    _world->addRigidBody(s.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    s.inWorld = true;
    s.stamp = rb.transform().ChangeStamp();
    oldCompound.reset();
    // Joints hold frames relative to the body's centre, which may have moved.
    for (Joint* j : s.joints)
        j->_state->dirty = true;
    // Detach can rebuild a body outside a flush, so the joints marked above need a flush asked
    // for.
    if (!s.joints.empty()) _dirty = true;
    // Joints to this body that waited while it was away are built now.
    if (entering) ForgetBody(rb);
    for (Collider* t : s.triggers)
        PlaceColliderObject(*t->_state);
}

void PhysicsWorld::ApplyBodySettings(BodyState& s) {
    Rigidbody& rb = *s.owner;
    btRigidBody& body = *s.body;
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (rb._isKinematic) {
        // Zero mass means infinite mass to Bullet: contacts and forces cannot move the body. It is
        // kept awake so that bodies touching it react when it moves.
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setCollisionFlags(flags);
        btScalar oldInverseMass = body.getInvMass();
        // Inertia grows in proportion to mass, so the value from the last rebuild is scaled and no
        // shape work is needed: going from mass 2 to 4 doubles it.
        body.setMassProps(rb._mass, s.inertia * (rb._mass / std::max(1e-7f, s.inertiaMass)));
        // The solver starts each step from the last step's contact impulses: sized for the old mass,
        // they would throw a body made much lighter.
        if (body.getInvMass() != oldInverseMass) ClearImpulses(body);
        // The plain setter refuses to leave DISABLE_DEACTIVATION, so a body that was kinematic
        // could never sleep again without the forced form.
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    }
    body.updateInertiaTensor();
    body.setDamping(DampingFor(rb._drag, _dampingStep), DampingFor(rb._angularDrag, _dampingStep));
    if (rb._useGravity) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        // Bullet turns this acceleration into a force using the body's mass, so the mass must have
        // been set before.
        body.setGravity(_world->getGravity());
    } else {
        // The flag keeps Bullet from giving the body the world's gravity when it is added or when
        // gravity changes; setting zero removes what it already had.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    // Bullet multiplies motion by these factors axis by axis: with only FreezePositionY set, the
    // linear factor is (1, 0, 1).
    auto free = [&](RigidbodyConstraints f) { return HasFlag(rb._constraints, f) ? 0.0f : 1.0f; };
    body.setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                                   free(RigidbodyConstraints::FreezePositionY),
                                   free(RigidbodyConstraints::FreezePositionZ)));
    body.setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                    free(RigidbodyConstraints::FreezeRotationY),
                                    free(RigidbodyConstraints::FreezeRotationZ)));
    // The threshold is read as kinetic energy per unit of mass, v * v / 2, and turned into a
    // speed: 0.005 gives 0.1.
    float sleepSpeed = std::sqrt(2.0f * std::max(0.0f, rb._sleepThreshold));
    body.setSleepingThresholds(sleepSpeed, sleepSpeed);
    if (rb._collisionDetection == CollisionDetectionMode::Continuous) {
        btVector3 c;
        btScalar r;
        body.getCollisionShape()->getBoundingSphere(c, r);
        // With a bounding radius of 1, a body that moves more than 0.5 in a step is swept, using a
        // sphere of radius 0.4.
        body.setCcdMotionThreshold(r * 0.5f);
        body.setCcdSweptSphereRadius(r * 0.4f);
    } else {
        // Zero turns the sweep off.
        body.setCcdMotionThreshold(0);
    }
    // Bullet holds one friction and one bounciness per body, so the first solid collider's
    // material stands for all of them.
    const PhysicMaterial* m = s.colliders.empty() ? nullptr : s.colliders[0]->_state->material;
    body.setFriction(m ? m->DynamicFriction() : 0.6f);
    body.setRestitution(m ? m->Bounciness() : 0.0f);
}

void PhysicsWorld::ClearImpulses(btRigidBody& body) {
    for (int i = 0, n = _dispatcher->getNumManifolds(); i < n; ++i) {
        btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
        if (m->getBody0() != &body && m->getBody1() != &body) continue;
        // The contact points stay, and only the impulses remembered for the next solve are zeroed:
        // the normal one and both friction directions.
        for (int k = 0; k < m->getNumContacts(); ++k) {
            btManifoldPoint& p = m->getContactPoint(k);
            p.m_appliedImpulse = 0;
            p.m_appliedImpulseLateral1 = 0;
            p.m_appliedImpulseLateral2 = 0;
        }
    }
}

// A body whose motion overflowed (Bullet stops simulating it for good) goes back to its pose
// before the step, at rest, and is simulated again.
void PhysicsWorld::Recover(BodyState& s) {
    btRigidBody& body = *s.body;
    // poseBefore is already a centre of mass pose and is used as it is. If even that is not
    // finite, the pose is derived from the transform, which WriteBack has not touched yet in this
    // step.
    btTransform back = Finite(s.poseBefore) ? s.poseBefore : PoseOf(s.owner->transform()) * s.comOffset;
    body.setWorldTransform(back);
    body.setInterpolationWorldTransform(back);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    body.clearForces();
    // The body may be in DISABLE_SIMULATION, which the plain setter would not leave.
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0);
    // Otherwise the next solve would start from the impulses of the step that failed.
    ClearImpulses(body);
    _world->updateSingleAabb(&body);
    Log::Warning("A body's motion stopped being finite; it was put back.", s.owner);
}

void PhysicsWorld::SortBodies() {
    // Orders bodies by their number of ancestors, so that WriteBack sets a parent before its
    // children; the other way round, moving the parent would carry a finished child along. Depths
    // are counted anew each step, since objects can be reparented. The list must have no holes,
    // which the flush just before sees to.
    bool ordered = true;
    int last = -1;
    for (Rigidbody* rb : _bodies) {
        int depth = 0;
        for (Transform* p = rb->transform().Parent(); p; p = p->Parent())
            ++depth;
        rb->_state->depth = depth;
        ordered = ordered && depth >= last;
        last = depth;
    }
    if (ordered && !_bodiesUnsorted) return;
    // Stable, so bodies of equal depth keep their earlier order and the result does not depend on
    // addresses.
    std::stable_sort(_bodies.begin(), _bodies.end(),
                     [](Rigidbody* a, Rigidbody* b) { return a->_state->depth < b->_state->depth; });
    // RemoveBody finds a body by its index, so the indices must follow the sort.
    for (size_t i = 0; i < _bodies.size(); ++i)
        _bodies[i]->_state->listIndex = static_cast<int32_t>(i);
    _bodiesUnsorted = false;
}

// --- flush and step --------------------------------------------------------------------------

void PhysicsWorld::Flush(bool syncTransforms) {
    Compact();
    if (_dirty) {
        _dirty = false;
        // The order of the three stages matters: attaching colliders marks bodies for a rebuild,
        // and rebuilding bodies marks joints. The swap leaves _pending free to take new entries,
        // and the loop runs until none are left.
        while (!_pending.empty()) {
            std::vector<Collider*> pending;
            pending.swap(_pending);
            for (Collider* c : pending) {
                if (!c) continue;
                c->_state->pendingIndex = -1;
                if (c->_state->registered && c->_state->pending) Attach(*c);
            }
        }
        for (Rigidbody* rb : _bodies)
            if (rb->_state->shapeDirty) RebuildBody(*rb->_state);
        bool waiting = false;
        for (Joint* j : _joints) {
            JointState& js = *j->_state;
            if (js.dirty && !js.broken) {
                BuildJoint(*j);
                waiting = waiting || js.dirty;
            } else if (js.retune && js.built && js.constraint && js.configurable) {
                RetuneConfigurable(*js.configurable, js);
            }
        }
        // Joints whose bodies are not in the world yet try again at every flush.
        _dirty = waiting;
    }
    if (syncTransforms) SyncFromTransforms();
    if (_refreshAll) {
        _refreshAll = false;
        // Everything is refreshed below, so single requests are dropped, but their slots must go
        // back to -1 or those objects could never be queued again.
        for (btCollisionObject* o : _refresh)
            if (o) *RefreshSlot(o) = -1;
        _refresh.clear();
        btCollisionObjectArray& objects = _world->getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i)
            _world->refreshBroadphaseProxy(objects[i]);
    } else if (!_refresh.empty()) {
        // Re-entering the broadphase hands out new proxy ids, which order the pairs and so the
        // solver: the order must not depend on addresses.
        std::erase(_refresh, nullptr);
        std::sort(_refresh.begin(), _refresh.end(),
                  [](const btCollisionObject* a, const btCollisionObject* b) {
                      return CreationKey(a) < CreationKey(b);
                  });
        for (btCollisionObject* o : _refresh) {
            *RefreshSlot(o) = -1;
            _world->refreshBroadphaseProxy(o);
        }
        _refresh.clear();
    }
}

// Transforms moved by code since the last step move their bodies and colliders.
void PhysicsWorld::SyncFromTransforms() {
    for (Rigidbody* rb : _bodies) {
        BodyState& s = *rb->_state;
        if (!s.inWorld) continue;
        uint64_t stamp = rb->transform().ChangeStamp();
        if (stamp != s.stamp) {
            btTransform objectPose = PoseOf(rb->transform());
            if (!Finite(objectPose)) {
                // A transform moved to NaN by code: the body stays, and the transform goes back to it.
                Log::Error("A body's transform is not finite; it was put back.", rb);
                // The simulation's own pose is finite, so it is brought back to the transform's
                // frame and written there. The new stamp is kept, or the write would look like
                // another move.
                btTransform back = s.body->getWorldTransform() * s.comOffset.inverse();
                rb->transform().SetPositionAndRotation(FromBt(back.getOrigin()), FromBt(back.getRotation()));
                s.stamp = rb->transform().ChangeStamp();
                continue;
            }
            s.stamp = stamp;
            btTransform pose = objectPose * s.comOffset;
            s.body->setWorldTransform(pose);
            // Setting both poses makes this a jump: Bullet sees no distance covered and derives no
            // velocity from it. The body is woken, as what it rested on may be gone.
            s.body->setInterpolationWorldTransform(pose);
            s.body->activate(true);
            _world->updateSingleAabb(s.body.get());
            for (Collider* t : s.triggers)
                PlaceColliderObject(*t->_state);
        }
        if (s.hasKinematicTarget) {
            s.hasKinematicTarget = false;
            btTransform pose = s.kinematicTarget * s.comOffset;
            s.body->setWorldTransform(pose);
            if (rb->_isKinematic) {
                // For a kinematic body the interpolation pose is left at the old place, so Bullet
                // works out a velocity from the difference and bodies in contact are carried or
                // pushed. The flag tells WriteBack to update the transform.
                s.moved = true;
            } else {
                s.body->setInterpolationWorldTransform(pose);
                s.body->activate(true);
            }
            _world->updateSingleAabb(s.body.get());
        }
    }
    for (Collider* c : _colliders) {
        ColliderState& s = *c->_state;
        if (s.pending) continue;
        int layer = c->gameObject().Layer();
        if (layer != s.layer) {
            s.layer = layer;
            FilterChanged(*c);
        }
        if (s.material && s.material->Revision() != s.materialRevision) {
            s.materialRevision = s.material->Revision();
            if (s.object) {
                s.object->setFriction(s.material->DynamicFriction());
                s.object->setRestitution(s.material->Bounciness());
            } else if (s.body) {
                // The collider is part of the body's shape, so friction and bounciness have to be
                // set on the body.
                ApplyBodySettings(*s.body->_state);
            }
        }
        uint64_t stamp = c->transform().ChangeStamp();
        if (stamp == s.stamp) continue;
        s.stamp = stamp;
        // Parked, gone non-finite, or moved under another body (or out from under its own): the
        // collider is attached afresh.
        if (s.parked || !PoseIsFinite(*c) || BodyFor(*c) != s.body) {
            ColliderChanged(*c);
            continue;
        }
        Vector3 scale = c->transform().LossyScale();
        if (!Vector3::Approximately(scale, s.scale, 1e-6f)) {
            ColliderChanged(*c);
            continue;
        }
        if (!s.body) {
            PlaceColliderObject(s);
            continue;
        }
        // On the body's own object the collider moves with the body, so its place in the body
        // cannot have changed.
        if (&c->gameObject() == &s.body->gameObject()) continue;
        btTransform inBody = PoseOf(s.body->transform()).inverse() * PoseOf(c->transform()) * s.shapeOffset;
        // Moving a parent changes the stamps of its children too. When the place within the body
        // is still the same, nothing is rebuilt.
        if (SamePose(inBody, s.poseInBody)) continue;
        s.poseInBody = inBody;
        if (c->IsTrigger()) {
            PlaceColliderObject(s);
        } else {
            // Moving a solid collider shifts the body's centre of mass and inertia, so the body is
            // rebuilt; a trigger has no mass and is just placed anew.
            s.body->_state->shapeDirty = true;
            _dirty = true;
        }
    }
    // Colliders whose scale or place in their body changed are rebuilt now.
    if (_dirty) Flush(false);
}

void PhysicsWorld::Step(float dt) {
    Flush();
    SortBodies();
    // Damping is computed for one step length, so all bodies get their settings again when it
    // changes.
    bool newStep = dt != _dampingStep;
    _dampingStep = dt;
    int iterations = 0;
    for (Rigidbody* rb : _bodies) {
        BodyState& s = *rb->_state;
        if (!s.inWorld) continue;
        if (newStep) ApplyBodySettings(s);
        // Taken before simulating. Recover returns the body to poseBefore if the step goes wrong.
        s.linearBefore = s.body->getLinearVelocity();
        s.angularBefore = s.body->getAngularVelocity();
        s.poseBefore = s.body->getWorldTransform();
        if (!rb->_isKinematic && s.body->isActive())
            iterations = std::max({iterations, rb->_solverIterations, rb->_solverVelocityIterations});
    }
    // Bullet has one iteration count for the whole world, so the most demanding awake dynamic body
    // sets it: bodies asking for 6 and 12 both get 12. With none awake the settings' default is
    // used.
    _world->getSolverInfo().m_numIterations = iterations > 0 ? iterations : _settings.solverIterations;
    ApplySpringJoints(dt);
    // Zero substeps makes Bullet advance by exactly dt in one step, without saving up time or
    // interpolating.
    _world->stepSimulation(dt, 0, dt);
    for (Rigidbody* rb : _bodies) {
        BodyState& s = *rb->_state;
        if (!s.inWorld || rb->_isKinematic) continue;
        btRigidBody& b = *s.body;
        // Bullet itself puts a body into DISABLE_SIMULATION when its bounds overflow, so that
        // state is checked along with the numbers. Kinematic bodies are left out, as the solver
        // does not move them.
        if (b.getActivationState() == DISABLE_SIMULATION || !Finite(b.getWorldTransform()) ||
            !Finite(b.getLinearVelocity()) || !Finite(b.getAngularVelocity()))
            Recover(s);
    }
    // Comes after the repairs, so that no transform receives a non-finite pose.
    WriteBack();
    CheckBreaks(dt);
    _contacts->Update(*this);
    if (!_broken.empty()) {
        std::vector<Joint*> broken;
        // The list is emptied before the callbacks run. Refs are held in place of pointers because
        // a callback may destroy this joint or another one; each is tested before the call and
        // again before Destroy.
        broken.swap(_broken);
        std::vector<Ref<Joint>> refs(broken.begin(), broken.end());
        for (Ref<Joint>& j : refs) {
            if (!j) continue;
            float force = j->_state ? j->_state->breakForceSeen : 0.0f;
            Joint* joint = j.Get();
            Engine::Current().Call(*joint, "onJointBreak", [&] { joint->onJointBreak.Invoke(force); });
            if (j) Object::Destroy(j.Get());
        }
    }
}

// Dynamic bodies write their pose to their transforms, parents first; angular speed is capped.
void PhysicsWorld::WriteBack() {
    for (Rigidbody* rb : _bodies) {
        BodyState& s = *rb->_state;
        if (!s.inWorld) continue;
        btRigidBody& body = *s.body;
        if (rb->_isKinematic) {
            // A kinematic body is written only after it was given a target; otherwise its
            // transform is already the source of its pose.
            if (!s.moved) continue;
            s.moved = false;
        } else if (!body.isActive()) {
            continue;
        } else {
            btVector3 w = body.getAngularVelocity();
            float max = rb->_maxAngularVelocity;
            // Scales the vector and keeps its axis: a speed of 10 with a limit of 7 is multiplied
            // by 0.7.
            if (w.length2() > max * max) body.setAngularVelocity(w * (max / w.length()));
        }
        btTransform pose = body.getWorldTransform() * s.comOffset.inverse();
        Transform& t = rb->transform();
        t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        // Read after the write, so that SyncFromTransforms does not take the world's own change
        // for a move made by code.
        s.stamp = t.ChangeStamp();
        for (Collider* c : s.colliders)
            c->_state->stamp = c->transform().ChangeStamp();
        for (Collider* c : s.triggers) {
            // Moving the body's transform changed the stamps below it as well. Triggers are
            // separate objects that Bullet does not move with the body, so they are placed here
            // after each step.
            c->_state->stamp = c->transform().ChangeStamp();
            PlaceColliderObject(*c->_state);
        }
    }
}

} // namespace engine::physics
