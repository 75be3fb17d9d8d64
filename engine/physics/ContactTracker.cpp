#include "engine/physics/internal/ContactTracker.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsWorld.h"

#include <algorithm>

namespace engine::physics {
namespace {

// Points closer than this count as touching (Bullet keeps points a little apart too).
constexpr float CONTACT_OFFSET = 0.01f;

// Velocity of a point of a body as the step began: the solver has already stopped a body that
// hit something, and the game wants to know how hard it hit.
btVector3 PointVelocity(const btCollisionObject* o, const btVector3& p) {
    if (KindOf(*o) != ObjectKind::Body) return btVector3(0, 0, 0);
    auto* s = static_cast<const BodyState*>(o->getUserPointer());
    return s->linearBefore + s->angularBefore.cross(p - s->body->getCenterOfMassPosition());
}

} // namespace

void ContactTracker::Forget(const Collider& c) {
    _forgotten.push_back(static_cast<uint32_t>(c.GetInstanceID()));
}

void ContactTracker::Gather(PhysicsWorld& world) {
    _points.clear();
    btDispatcher& dispatcher = *world._dispatcher;
    int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        int n = manifold->getNumContacts();
        if (n == 0) continue;
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        for (int i = 0; i < n; ++i) {
            const btManifoldPoint& pt = manifold->getContactPoint(i);
            if (pt.getDistance() > CONTACT_OFFSET) continue;
            Collider* c0 = world.ColliderOf(o0, pt.m_index0);
            Collider* c1 = world.ColliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            // Compounds pass the broadphase when any of their colliders may touch; drop the rest here.
            if (!world.PairCollides(*c0, *c1)) continue;
            bool swap = c0->GetInstanceID() > c1->GetInstanceID();
            Point p;
            p.a = swap ? c1 : c0;
            p.b = swap ? c0 : c1;
            uint32_t ia = static_cast<uint32_t>(p.a->GetInstanceID()),
                     ib = static_cast<uint32_t>(p.b->GetInstanceID());
            p.key = (static_cast<uint64_t>(ia) << 32) | ib;
            p.order = static_cast<uint32_t>(_points.size());
            btVector3 normalOn0 = pt.m_normalWorldOnB; // from body1 towards body0
            p.position = FromBt(pt.getPositionWorldOnB());
            p.normalOnA = FromBt(swap ? -normalOn0 : normalOn0);
            p.separation = pt.getDistance();
            p.impulse = pt.getAppliedImpulse();
            btVector3 v0 = PointVelocity(o0, pt.getPositionWorldOnA());
            btVector3 v1 = PointVelocity(o1, pt.getPositionWorldOnB());
            p.relativeVelocity = FromBt(swap ? v0 - v1 : v1 - v0);
            // Pairs of sleeping or static objects stay touching but raise no stay.
            p.separation = pt.getDistance();
            _points.push_back(p);
            if (!o0->isActive() && !o1->isActive()) _points.back().impulse = -1.0f;
        }
    }
    // A stable sort would take a fresh buffer every step; the gathered order breaks ties instead.
    std::sort(_points.begin(), _points.end(), [](const Point& x, const Point& y) {
        return x.key != y.key ? x.key < y.key : x.order < y.order;
    });
}

void ContactTracker::Update(PhysicsWorld& world) {
    // Pairs of forgotten colliders go by their keys, which hold both ids: the colliders may be
    // gone, so their pointers are never read.
    if (!_forgotten.empty()) {
        std::sort(_forgotten.begin(), _forgotten.end());
        auto forgotten = [&](uint32_t id) {
            return std::binary_search(_forgotten.begin(), _forgotten.end(), id);
        };
        std::erase_if(_current, [&](const Pair& p) {
            return forgotten(static_cast<uint32_t>(p.key >> 32)) || forgotten(static_cast<uint32_t>(p.key));
        });
        _forgotten.clear();
    }
    Gather(world);
    _previous.swap(_current);
    _current.clear();
    for (uint32_t i = 0; i < _points.size();) {
        uint32_t j = i;
        bool awake = false;
        while (j < _points.size() && _points[j].key == _points[i].key) {
            if (_points[j].impulse >= 0)
                awake = true;
            else
                _points[j].impulse = 0;
            ++j;
        }
        const Point& p = _points[i];
        _current.push_back(Pair{p.key, p.a, p.b, p.a->IsTrigger() || p.b->IsTrigger(), awake, i, j - i});
        i = j;
    }
    // Both lists are sorted by key: one merge finds enters, stays and exits.
    _events.clear();
    size_t a = 0, b = 0;
    while (a < _current.size() || b < _previous.size()) {
        if (b == _previous.size() || (a < _current.size() && _current[a].key < _previous[b].key)) {
            const Pair& p = _current[a++];
            _events.push_back(Pending{p.a, p.b, Kind::Enter, p.trigger, p.first, p.count});
        } else if (a == _current.size() || _previous[b].key < _current[a].key) {
            const Pair& p = _previous[b++];
            _events.push_back(Pending{p.a, p.b, Kind::Exit, p.trigger, 0, 0});
        } else {
            const Pair& p = _current[a++];
            const Pair& old = _previous[b++];
            if (p.trigger != old.trigger) {
                _events.push_back(Pending{old.a, old.b, Kind::Exit, old.trigger, 0, 0});
                _events.push_back(Pending{p.a, p.b, Kind::Enter, p.trigger, p.first, p.count});
            } else if (p.awake) {
                _events.push_back(Pending{p.a, p.b, Kind::Stay, p.trigger, p.first, p.count});
            }
        }
    }
    // _previous may point at colliders destroyed since; the events hold Refs and check them.
    _delivering = true;
    for (const Pending& e : _events)
        Deliver(e);
    _delivering = false;
}

void ContactTracker::Deliver(const Pending& e) {
    Collider* a = e.a.Get();
    Collider* b = e.b.Get();
    if (!a || !b) return;
    DeliverSide(*a, *b, e, true);
    a = e.a.Get();
    b = e.b.Get();
    if (!a || !b) return;
    DeliverSide(*b, *a, e, false);
}

// The behaviours that hear about a collider's contacts: those on its object and, for a child
// collider, those on its body's object.
void ContactTracker::Receivers(Collider& self) {
    _receivers.clear();
    ColliderState& s = *self._state;
    const GameObject* objects[2] = {&self.gameObject(), nullptr};
    if (Rigidbody* rb = s.body; rb && &rb->gameObject() != objects[0]) objects[1] = &rb->gameObject();
    // The same objects with the same number of components, none of them gone: nothing was added
    // (the count would be higher) and nothing replaced (a gone one would show).
    bool stale = false;
    for (int i = 0; i < 2; ++i)
        stale = stale || objects[i] != s.receiverObjects[i] ||
                (objects[i] && objects[i]->Components().size() != s.receiverCounts[i]);
    for (size_t i = 0; !stale && i < s.receiverComponents.size(); ++i)
        stale = !s.receiverComponents[i];
    if (stale) {
        s.receivers.clear();
        s.receiverComponents.clear();
        for (int i = 0; i < 2; ++i) {
            s.receiverObjects[i] = objects[i];
            s.receiverCounts[i] = objects[i] ? objects[i]->Components().size() : 0;
            if (!objects[i]) continue;
            for (const auto& c : objects[i]->Components()) {
                s.receiverComponents.emplace_back(c.get());
                if (auto* behaviour = dynamic_cast<Behaviour*>(c.get());
                    behaviour && !dynamic_cast<Collider*>(behaviour))
                    s.receivers.emplace_back(behaviour);
            }
        }
    }
    for (const Ref<Behaviour>& r : s.receivers)
        if (Behaviour* b = r.Get(); b && !b->IsDestroying() && b->gameObject().ActiveInHierarchy())
            _receivers.push_back(r);
}

void ContactTracker::DeliverSide(Collider& self, Collider& other, const Pending& e, bool selfIsA) {
    Receivers(self);
    if (_receivers.empty()) return;
    Ref<Collider> otherRef(other), selfRef(self);
    Engine& engine = Engine::Current();
    if (e.trigger) {
        for (Ref<Behaviour>& r : _receivers) {
            Behaviour* b = r.Get();
            Collider* o = otherRef.Get();
            if (!b || !o || !selfRef) return;
            if (!b->gameObject().ActiveInHierarchy()) continue;
            switch (e.kind) {
            case Kind::Enter:
                engine.Call(*b, "OnTriggerEnter", [&] { b->OnTriggerEnter(*o); });
                break;
            case Kind::Stay:
                engine.Call(*b, "OnTriggerStay", [&] { b->OnTriggerStay(*o); });
                break;
            case Kind::Exit:
                engine.Call(*b, "OnTriggerExit", [&] { b->OnTriggerExit(*o); });
                break;
            }
        }
        return;
    }
    Collision collision;
    collision.collider = &other;
    collision.rigidbody = other.AttachedRigidbody();
    collision.thisCollider = &self;
    _sideContacts.clear();
    Vector3 impulse;
    for (uint32_t i = e.first; i < e.first + e.count; ++i) {
        const Point& p = _points[i];
        Vector3 normal = selfIsA ? p.normalOnA : -p.normalOnA;
        _sideContacts.push_back(ContactPoint{p.position, normal, p.separation, &self, &other});
        impulse += normal * p.impulse;
        if (i == e.first) collision.relativeVelocity = selfIsA ? p.relativeVelocity : -p.relativeVelocity;
    }
    collision.impulse = impulse;
    collision.contacts = std::span<const ContactPoint>(_sideContacts.data(), _sideContacts.size());
    for (Ref<Behaviour>& r : _receivers) {
        Behaviour* b = r.Get();
        if (!b || !otherRef || !selfRef) return;
        if (!b->gameObject().ActiveInHierarchy()) continue;
        switch (e.kind) {
        case Kind::Enter:
            engine.Call(*b, "OnCollisionEnter", [&] { b->OnCollisionEnter(collision); });
            break;
        case Kind::Stay:
            engine.Call(*b, "OnCollisionStay", [&] { b->OnCollisionStay(collision); });
            break;
        case Kind::Exit:
            engine.Call(*b, "OnCollisionExit", [&] { b->OnCollisionExit(collision); });
            break;
        }
    }
}

} // namespace engine::physics
