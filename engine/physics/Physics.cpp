/*
 * Answers ray, sphere sweep and overlap queries against the Bullet world and gives access to its
 * global settings and collision filters. The public queries prepare a hit or a sink to fill and go
 * through Ray, Sweep or Overlap, which get a flushed world, build a QueryFilter and run the Bullet
 * test with a callback. The callback turns Bullet's object and child index into a collider,
 * filters that and stores the result. Query marks and the scratch list are shared through the
 * world, so one query has to finish before the next begins.
 */
#include "engine/physics/Physics.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/Finite.h"
#include "engine/physics/internal/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace engine {

using physics::FromBt;
using physics::PhysicsWorld;
using physics::ToBt;

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->AttachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}

Transform* Collision::transform() const {
    // The body comes first, so a collider on a child object still reports the object that carries
    // the body. gameObject() picks in the same order.
    if (rigidbody) return &rigidbody->transform();
    return collider ? &collider->transform() : nullptr;
}

GameObject* Collision::gameObject() const {
    if (rigidbody) return &rigidbody->gameObject();
    return collider ? &collider->gameObject() : nullptr;
}

namespace {

// Rays longer than this are cut: Bullet works on segments.
constexpr float MAX_QUERY_DISTANCE = 1e5f;

// Ray, Sweep and Overlap get their world here, so it is flushed before Bullet tests anything. Null
// means there is no world to query.
PhysicsWorld* QueryWorld() {
    PhysicsWorld* w = PhysicsWorld::Get();
    if (w) w->Flush(false);
    return w;
}

// Which colliders a query may report.
struct QueryFilter {
    const PhysicsWorld* world;
    int mask;
    bool triggers;

    bool Accepts(const Collider& c) const {
        // Looks at the layer of the collider's own object, not that of its body. With mask 5 (bits
        // 0 and 2) a collider on layer 2 passes and one on layer 1 does not.
        return (triggers || !c.IsTrigger()) && LayerMask(mask).Contains(c.gameObject().Layer());
    }
    // Coarse test for Bullet's broad phase: a body passes as soon as one of its colliders does, so
    // the callbacks must test the collider they really hit once more.
    bool Accepts(const btCollisionObject* o) const {
        // getUserPointer() is untyped, so the kind has to be checked before each cast: a lone
        // collider stores a ColliderState, a body a BodyState.
        if (physics::KindOf(*o) == physics::ObjectKind::Collider)
            return Accepts(*static_cast<const physics::ColliderState*>(o->getUserPointer())->owner);
        if (physics::KindOf(*o) != physics::ObjectKind::Body) return false;
        for (const Collider* c : static_cast<const physics::BodyState*>(o->getUserPointer())->colliders)
            if (Accepts(*c)) return true;
        return false;
    }
};

// Settles the trigger choice once per query: Collide includes triggers, UseGlobal follows the
// world's setting, and any other value leaves them out.
QueryFilter MakeFilter(const PhysicsWorld& w, int mask, QueryTriggerInteraction t) {
    bool triggers =
        t == QueryTriggerInteraction::Collide || (t == QueryTriggerInteraction::UseGlobal &&
                                                  const_cast<PhysicsWorld&>(w).settings().queriesHitTriggers);
    return {&w, mask, triggers};
}

// Collects hits, one per collider (Bullet may report one twice), into a growing list, or into
// the world's scratch list and then a caller's buffer, which keeps the nearest. Each collider
// carries the query's mark and the place of its hit, so a repeat costs nothing to find.
struct HitSink {
    RaycastHit* data = nullptr;
    size_t capacity = 0;
    size_t count = 0;
    std::vector<RaycastHit>* list = nullptr;
    uint32_t mark = 0;

    void Begin(PhysicsWorld& w) {
        // A fresh mark makes the marks left on colliders by earlier queries stale without visiting
        // them.
        mark = w.NextQueryMark();
        // The buffer form arrives without a list and borrows the world's scratch, which may still
        // hold an earlier query's hits and must be cleared.
        if (!list) {
            list = &w.HitScratch();
            list->clear();
        }
    }
    // For a buffer this is valid only after Finish, which sets count.
    size_t Size() const { return data ? count : (list ? list->size() : 0); }
    void Add(const RaycastHit& hit) {
        physics::ColliderState& s = PhysicsWorld::StateOf(*hit.collider);
        if (s.queryMark == mark) {
            // queryIndex means something only while the mark matches. It points into the unsorted
            // list, so Finish must not run before the last Add. Hits on one collider at 4 and then
            // at 3 leave one entry, at 3.
            RaycastHit& seen = (*list)[s.queryIndex];
            if (hit.distance < seen.distance) seen = hit;
            return;
        }
        s.queryMark = mark;
        s.queryIndex = static_cast<uint32_t>(list->size());
        list->push_back(hit);
    }
    void Finish() {
        auto less = [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; };
        if (!data) {
            std::sort(list->begin(), list->end(), less);
            return;
        }
        // With room for 2 and hits at 7, 3 and 5, count is 2 and the buffer receives 3 and 5; the
        // rest need no sorting.
        count = std::min(capacity, list->size());
        std::partial_sort(list->begin(), list->begin() + static_cast<std::ptrdiff_t>(count), list->end(),
                          less);
        std::copy(list->begin(), list->begin() + static_cast<std::ptrdiff_t>(count), data);
    }
};

// Overlapped colliders, each once (marked as for hits); a full buffer keeps the first found.
struct ColliderSink {
    Collider** data = nullptr;
    size_t capacity = 0;
    size_t count = 0;
    std::vector<Collider*>* list = nullptr;
    bool any = false;
    uint32_t mark = 0;

    void Add(Collider* c) {
        // Set even when there is neither list nor buffer, which is how the Check queries get their
        // answer.
        any = true;
        physics::ColliderState& s = PhysicsWorld::StateOf(*c);
        // One collider can give several contact points; the mark lets only the first through.
        if (s.queryMark == mark) return;
        s.queryMark = mark;
        if (list)
            list->push_back(c);
        else if (count < capacity)
            data[count++] = c;
    }
};

// Receives Bullet's ray hits. With a sink it collects every accepted hit; without one it shortens
// the ray at each hit, so that `closest` ends up as the nearest.
struct RayCallback : btCollisionWorld::RayResultCallback {
    const PhysicsWorld& world;
    QueryFilter filter;
    HitSink* sink; // null: keep the closest in `closest`
    btVector3 from, to;
    float length;
    RaycastHit closest;

    RayCallback(const PhysicsWorld& w, QueryFilter f, HitSink* s, btVector3 a, btVector3 b, float len)
        : world(w), filter(f), sink(s), from(a), to(b), length(len) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Without local shape info there is no part index, and ColliderOf is given -1.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = world.ColliderOf(r.m_collisionObject, child);
        // Returning the unchanged fraction drops the hit without shortening the ray, so a collider
        // that is filtered out does not hide one behind it.
        if (!c || !filter.Accepts(*c)) return m_closestHitFraction;
        // Bullet says whether the normal is already in world space; if not, the object's rotation
        // is applied.
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RaycastHit hit;
        hit.point = FromBt(from.lerp(to, r.m_hitFraction));
        hit.normal = FromBt(normal.normalized());
        // from and to are `length` apart, so fraction 0.25 of a ray of length 40 is a distance of
        // 10.
        hit.distance = r.m_hitFraction * length;
        hit.collider = c;
        // Bullet's hasHit() looks at this member, and Ray relies on it when no sink is given.
        m_collisionObject = r.m_collisionObject;
        if (sink) {
            sink->Add(hit);
            // Keeps the fraction as it was, so that Bullet goes on to report hits farther away.
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        closest = hit;
        return r.m_hitFraction;
    }
};

// Counterpart of RayCallback for a moving sphere, with the same filter and the same two modes.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    const PhysicsWorld& world;
    QueryFilter filter;
    HitSink* sink;
    float length;
    RaycastHit closest;
    bool found = false;

    SweepCallback(const PhysicsWorld& w, QueryFilter f, HitSink* s, float len)
        : world(w), filter(f), sink(s), length(len) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // Colliders the sphere starts inside are not hits.
        if (r.m_hitFraction <= 0) return m_closestHitFraction;
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = world.ColliderOf(r.m_hitCollisionObject, child);
        if (!c || !filter.Accepts(*c)) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RaycastHit hit;
        // Used without a transform: Bullet's sweep gives this point in world space despite the
        // member's name.
        hit.point = FromBt(r.m_hitPointLocal);
        hit.normal = FromBt(normal.normalized());
        // This is how far the sphere's centre travels, not the distance to the contact point:
        // radius 1 against a wall 10 ahead gives 9.
        hit.distance = r.m_hitFraction * length;
        hit.collider = c;
        if (sink) {
            sink->Add(hit);
            return m_closestHitFraction;
        }
        // Bullet's own hasHit() for sweeps means a fraction below 1, which would miss a touch at
        // the very end; this flag does not depend on the fraction.
        found = true;
        m_closestHitFraction = r.m_hitFraction;
        closest = hit;
        return r.m_hitFraction;
    }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const PhysicsWorld& world;
    QueryFilter filter;
    ColliderSink& sink;
    const btCollisionObject* query;

    OverlapCallback(const PhysicsWorld& w, QueryFilter f, ColliderSink& s, const btCollisionObject* q)
        : world(w), filter(f), sink(s), query(q) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != query && filter.Accepts(o);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // A positive distance is a gap between the shapes; touching (0) and penetrating (negative)
        // points count as overlap.
        if (cp.getDistance() > 0) return 0;
        // The query object may be on either side of the pair, so the other object and the index
        // that belongs to it are chosen together.
        bool first = w0->getCollisionObject() == query;
        const btCollisionObject* other = first ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = world.ColliderOf(other, first ? index1 : index0);
        if (c && filter.Accepts(*c)) sink.Add(c);
        return 0;
    }
};

// Shared by the raycasts. Pass a sink to collect hits, or none to get the closest one in `out`,
// which may be null when only the yes or no matters. A miss leaves `out` untouched.
bool Ray(const Vector3& origin, const Vector3& direction, float maxDistance, int mask,
         QueryTriggerInteraction t, RaycastHit* out, HitSink* sink) {
    PhysicsWorld* w = QueryWorld();
    Vector3 dir = direction.Normalized();
    // Written as !(maxDistance > 0) so that NaN is refused along with zero and negative distances.
    if (!w || dir.SqrMagnitude() == 0 || !(maxDistance > 0)) return false;
    // An infinite maxDistance becomes 100000 here, which gives Bullet a finite end point.
    float length = std::min(maxDistance, MAX_QUERY_DISTANCE);
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    RayCallback cb(*w, MakeFilter(*w, mask, t), sink, from, to, length);
    // Has to come before the test, because Add needs the mark and the list.
    if (sink) sink->Begin(*w);
    w->Dynamics().rayTest(from, to, cb);
    if (sink) {
        sink->Finish();
        return sink->Size() > 0;
    }
    if (!cb.hasHit()) return false;
    if (out) *out = cb.closest;
    return true;
}

bool Sweep(const Vector3& origin, float radius, const Vector3& direction, float maxDistance, int mask,
           QueryTriggerInteraction t, RaycastHit* out, HitSink* sink) {
    PhysicsWorld* w = QueryWorld();
    Vector3 dir = direction.Normalized();
    if (!w || dir.SqrMagnitude() == 0 || !(maxDistance > 0) || radius < 0) return false;
    float length = std::min(maxDistance, MAX_QUERY_DISTANCE);
    // A zero radius is allowed and becomes 0.0001, so the swept shape keeps some size.
    btSphereShape sphere(std::max(radius, 1e-4f));
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
    SweepCallback cb(*w, MakeFilter(*w, mask, t), sink, length);
    if (sink) sink->Begin(*w);
    w->Dynamics().convexSweepTest(&sphere, from, to, cb);
    if (sink) {
        sink->Finish();
        return sink->Size() > 0;
    }
    if (!cb.found) return false;
    if (out) *out = cb.closest;
    return true;
}

// Runs one contact test of a shape against the world. The caller keeps ownership of the shape,
// which has to live only until the call returns.
void Overlap(btCollisionShape& shape, const btTransform& pose, int mask, QueryTriggerInteraction t,
             ColliderSink& sink) {
    PhysicsWorld* w = QueryWorld();
    if (!w) return;
    // ColliderSink has no Begin of its own, so its mark is set here, before the first Add.
    sink.mark = w->NextQueryMark();
    btCollisionObject& query = w->QueryObject();
    query.setCollisionShape(&shape);
    query.setWorldTransform(pose);
    OverlapCallback cb(*w, MakeFilter(*w, mask, t), sink, &query);
    w->Dynamics().contactTest(&query, cb);
    // The query object belongs to the world and outlives the caller's local shape, so the pointer
    // must not stay behind.
    query.setCollisionShape(nullptr);
}

void SphereOverlap(const Vector3& center, float radius, int mask, QueryTriggerInteraction t,
                   ColliderSink& sink) {
    btSphereShape sphere(std::max(radius, 1e-4f));
    Overlap(sphere, btTransform(btQuaternion::getIdentity(), ToBt(center)), mask, t, sink);
}

void BoxOverlap(const Vector3& center, const Vector3& half, const Quaternion& orientation, int mask,
                QueryTriggerInteraction t, ColliderSink& sink) {
    // Signs are dropped, so a half extent of -2 acts as 2, and a flat side is raised to 0.0001.
    btBoxShape box(btVector3(std::max(std::fabs(half.x), 1e-4f), std::max(std::fabs(half.y), 1e-4f),
                             std::max(std::fabs(half.z), 1e-4f)));
    box.setMargin(0);
    Overlap(box, btTransform(ToBt(orientation.Normalized()), ToBt(center)), mask, t, sink);
}

} // namespace

// --- settings --------------------------------------------------------------------------------

Vector3 Physics::Gravity() {
    // The settings getters fall back to the defaults when there is no world, while the setters
    // then store nothing.
    PhysicsWorld* w = PhysicsWorld::Get();
    return w ? w->settings().gravity : PhysicsWorld::Defaults().gravity;
}

void Physics::SetGravity(const Vector3& g) {
    if (!physics::Accept(physics::Finite(g), "Physics.SetGravity", nullptr)) return;
    if (PhysicsWorld* w = PhysicsWorld::Get()) {
        w->settings().gravity = g;
        w->ApplyGravity();
    }
}

bool Physics::QueriesHitTriggers() {
    PhysicsWorld* w = PhysicsWorld::Get();
    return w ? w->settings().queriesHitTriggers : PhysicsWorld::Defaults().queriesHitTriggers;
}

void Physics::SetQueriesHitTriggers(bool hit) {
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->settings().queriesHitTriggers = hit;
}

int Physics::DefaultSolverIterations() {
    PhysicsWorld* w = PhysicsWorld::Get();
    return w ? w->settings().solverIterations : PhysicsWorld::Defaults().solverIterations;
}

void Physics::SetDefaultSolverIterations(int n) {
    // Keeps at least one iteration: 0 or -3 is stored as 1.
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->settings().solverIterations = std::max(1, n);
}

int Physics::DefaultSolverVelocityIterations() {
    PhysicsWorld* w = PhysicsWorld::Get();
    return w ? w->settings().solverVelocityIterations : PhysicsWorld::Defaults().solverVelocityIterations;
}

void Physics::SetDefaultSolverVelocityIterations(int n) {
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->settings().solverVelocityIterations = std::max(1, n);
}

float Physics::DefaultMaxAngularSpeed() {
    PhysicsWorld* w = PhysicsWorld::Get();
    return w ? w->settings().maxAngularSpeed : PhysicsWorld::Defaults().maxAngularSpeed;
}

void Physics::SetDefaultMaxAngularSpeed(float speed) {
    // NaN is refused here because the std::max below would quietly turn it into 0. Infinity
    // passes.
    if (!physics::Accept(!std::isnan(speed), "Physics.SetDefaultMaxAngularSpeed", nullptr)) return;
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->settings().maxAngularSpeed = std::max(0.0f, speed);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        Log::Error("Layer numbers must be between 0 and 31.");
        return;
    }
    PhysicsWorld* w = PhysicsWorld::Get();
    if (!w) return;
    // One 32-bit mask per layer, and both entries change together to stay symmetric: ignoring
    // layers 8 and 3 clears bit 3 in masks[8] and bit 8 in masks[3].
    uint32_t* masks = w->settings().layerMasks;
    if (ignore) {
        masks[layer1] &= ~(1u << layer2);
        masks[layer2] &= ~(1u << layer1);
    } else {
        masks[layer1] |= 1u << layer2;
        masks[layer2] |= 1u << layer1;
    }
    w->FilterChanged();
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
    PhysicsWorld* w = PhysicsWorld::Get();
    return w && !w->LayersCollide(layer1, layer2);
}

int Physics::GetLayerCollisionMask(int layer) {
    if (layer < 0 || layer > 31) return 0;
    PhysicsWorld* w = PhysicsWorld::Get();
    // With all 32 bits set the cast gives -1, so test the result by its bits, not by its sign.
    return w ? static_cast<int>(w->settings().layerMasks[layer]) : ALL_LAYERS;
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    PhysicsWorld* w = PhysicsWorld::Get();
    if (!w || &a == &b) return;
    // An unchanged pair stops here, so repeated calls do not refilter the two colliders.
    if (w->IsIgnored(a, b) == ignore) return;
    w->SetIgnored(a, b, ignore);
    w->FilterChanged(a);
    w->FilterChanged(b);
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
    PhysicsWorld* w = PhysicsWorld::Get();
    return w && w->IsIgnored(a, b);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->Flush();
}

// --- queries ---------------------------------------------------------------------------------

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    return Ray(origin, direction, maxDistance, layerMask, triggers, &hit, nullptr);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Ray(origin, direction, maxDistance, layerMask, triggers, nullptr, nullptr);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    HitSink sink;
    // The sink writes straight into the returned vector, which Finish sorts nearest first.
    sink.list = &hits;
    Ray(origin, direction, maxDistance, layerMask, triggers, nullptr, &sink);
    return hits;
}

int Physics::RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                             float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    HitSink sink;
    // Setting data selects the buffer form: hits gather in the world's scratch list and the
    // nearest are copied out. An empty span gives 0, as does a ray refused before the test.
    sink.data = results.data();
    sink.capacity = results.size();
    Ray(origin, direction, maxDistance, layerMask, triggers, nullptr, &sink);
    return static_cast<int>(sink.count);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return Sweep(origin, radius, direction, maxDistance, layerMask, triggers, &hit, nullptr);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance, int layerMask,
                                               QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    HitSink sink;
    sink.list = &hits;
    Sweep(origin, radius, direction, maxDistance, layerMask, triggers, nullptr, &sink);
    return hits;
}

int Physics::SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                                std::span<RaycastHit> results, float maxDistance, int layerMask,
                                QueryTriggerInteraction triggers) {
    HitSink sink;
    // Buffer form as in RaycastNonAlloc, so the nearest hits are kept even if they were found
    // last.
    sink.data = results.data();
    sink.capacity = results.size();
    Sweep(origin, radius, direction, maxDistance, layerMask, triggers, nullptr, &sink);
    return static_cast<int>(sink.count);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> found;
    ColliderSink sink;
    sink.list = &found;
    SphereOverlap(center, radius, layerMask, triggers, sink);
    return found;
}

int Physics::OverlapSphereNonAlloc(const Vector3& center, float radius, std::span<Collider*> results,
                                   int layerMask, QueryTriggerInteraction triggers) {
    ColliderSink sink;
    // Unlike the ray buffers, this one fills in the order Bullet reports colliders, with no
    // sorting by distance.
    sink.data = results.data();
    sink.capacity = results.size();
    SphereOverlap(center, radius, layerMask, triggers, sink);
    return static_cast<int>(sink.count);
}

bool Physics::CheckSphere(const Vector3& center, float radius, int layerMask,
                          QueryTriggerInteraction triggers) {
    // With neither list nor buffer, capacity is 0, so nothing is stored and only `any` is set.
    ColliderSink sink;
    SphereOverlap(center, radius, layerMask, triggers, sink);
    return sink.any;
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, int layerMask,
                                           QueryTriggerInteraction triggers) {
    std::vector<Collider*> found;
    ColliderSink sink;
    sink.list = &found;
    BoxOverlap(center, halfExtents, orientation, layerMask, triggers, sink);
    return found;
}

int Physics::OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents,
                                std::span<Collider*> results, const Quaternion& orientation, int layerMask,
                                QueryTriggerInteraction triggers) {
    ColliderSink sink;
    // A return value equal to the span's size may mean that more colliders overlapped than fitted.
    sink.data = results.data();
    sink.capacity = results.size();
    BoxOverlap(center, halfExtents, orientation, layerMask, triggers, sink);
    return static_cast<int>(sink.count);
}

bool Physics::CheckBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                       int layerMask, QueryTriggerInteraction triggers) {
    ColliderSink sink;
    BoxOverlap(center, halfExtents, orientation, layerMask, triggers, sink);
    return sink.any;
}

} // namespace engine
