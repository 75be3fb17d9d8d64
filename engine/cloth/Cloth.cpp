/*
 * Simulates a grid of particles as cloth and writes it to a two-sided mesh. Build turns the
 * settings into particles, links and triangles. Each physics step then calls Step on the enabled
 * cloths: it samples the anchor and colliders, runs Solve once per substep and ends in WriteMesh.
 * Particles live in world space, their rest points in the anchor's space, and an inverse mass of
 * zero marks a pin. Whatever changes the inverse masses must call RefreshPins afterwards, since
 * link shares and tethers are worked out from them.
 */
#include "engine/cloth/Cloth.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

#include <algorithm>
#include <cmath>

namespace engine::cloth {
namespace {

struct Live {
    uint64_t engineId = 0;
    std::vector<Cloth*> cloths;
};

Live& Registry() {
    static Live live;
    Engine& engine = Engine::Current();
    // The list outlives any one engine. When another engine is current, the old entries are
    // dropped and the step hook is added once to the new engine; later calls find the id equal and
    // just return the list.
    if (live.engineId != engine.Id()) {
        live = Live{};
        live.engineId = engine.Id();
        live.cloths.reserve(16);
        engine.onPhysicsStep.Add([](float dt) {
            // A step touches only its own particles and mesh: the list cannot change under it.
            for (Cloth* c : Registry().cloths)
                c->Step(dt);
        });
    }
    return live;
}

Vector3 ClosestOnSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    const Vector3 ab = b - a;
    const float len2 = ab.SqrMagnitude();
    // A segment with no length is a point, so a shape whose ends coincide acts as a sphere; this
    // also avoids dividing by zero.
    if (len2 <= 1e-12f) return a;
    // For a = (0,0,0), b = (2,0,0) and p = (3,1,0) the ratio is 6/4 = 1.5, clamped to 1, so the
    // answer is b.
    return a + ab * Mathf::Clamp01(Vector3::Dot(p - a, ab) / len2);
}

ClothShape Blend(const ClothShape& from, const ClothShape& to, float t) {
    return {Vector3::LerpUnclamped(from.a, to.a, t), Vector3::LerpUnclamped(from.b, to.b, t),
            Mathf::LerpUnclamped(from.radius, to.radius, t)};
}

} // namespace

Cloth::Cloth() = default;
Cloth::~Cloth() = default;

// --- Settings ----------------------------------------------------------------------------------

void Cloth::SetGrid(int columns, int rows) {
    _columns = columns;
    _rows = rows;
    // Before Awake the values are only stored, and Awake builds from them. Build checks their
    // range.
    if (IsAwake()) Build();
}

void Cloth::SetSize(const Vector2& size) {
    if (!std::isfinite(size.x) || !std::isfinite(size.y)) {
        Log::Error("Cloth: the size must be finite", this);
        return;
    }
    _size = Vector2(Mathf::Max(0.0f, size.x), Mathf::Max(0.0f, size.y));
    if (IsAwake()) Build();
}

void Cloth::SetPinTopRow(bool on) {
    _pinTopRow = on;
    if (IsAwake()) Build();
}

void Cloth::SetPinned(int index, bool pinned) {
    if (index < 0 || index >= _columns * _rows) {
        Log::Error("Cloth: particle " + std::to_string(index) + " is outside the grid", this);
        return;
    }
    auto it = std::find(_pinned.begin(), _pinned.end(), index);
    if (pinned && it == _pinned.end()) _pinned.push_back(index);
    if (!pinned && it != _pinned.end()) _pinned.erase(it);
    if (!_built) return;
    // Taking a particle off the list does not free it while the pinned top row still covers it.
    _inverseMass[size_t(index)] = pinned || (_pinTopRow && index < _columns) ? 0.0f : 1.0f;
    // A particle pinned while the cloth moves is held where it is now.
    _restInAnchor[size_t(index)] = AnchorTransform().InverseTransformPoint(_position[size_t(index)]);
    // Solve moves a pin from _pinFrom to _pinTo, so a stale start would make the particle jump
    // back on the next step.
    _pinTo[size_t(index)] = _pinFrom[size_t(index)] = _position[size_t(index)];
    RefreshPins();
}

bool Cloth::IsPinned(int index) const {
    if (index < 0 || index >= _columns * _rows) return false;
    // Once built, the masses already combine the list and the top row; before that the settings
    // are asked directly.
    if (_built && size_t(index) < _inverseMass.size()) return _inverseMass[size_t(index)] == 0;
    if (_pinTopRow && index < _columns) return true;
    return std::find(_pinned.begin(), _pinned.end(), index) != _pinned.end();
}

void Cloth::SetAnchor(Transform* anchor) {
    _anchor = anchor;
    if (IsAwake()) Build();
}

void Cloth::SetGravity(const Vector3& g) {
    if (!g.IsFinite()) {
        Log::Error("Cloth: gravity must be finite", this);
        return;
    }
    _gravity = g;
}

void Cloth::SetWind(const Vector3& w) {
    if (!w.IsFinite()) {
        Log::Error("Cloth: the wind must be finite", this);
        return;
    }
    _wind = w;
}

void Cloth::SetDamping(float d) {
    if (!std::isfinite(d)) {
        Log::Error("Cloth: the damping must be a finite number", this);
        return;
    }
    _damping = Mathf::Clamp01(d);
}

void Cloth::SetIterations(int n) {
    _iterations = std::clamp(n, 1, 50);
}

void Cloth::SetThickness(float t) {
    if (!std::isfinite(t)) {
        Log::Error("Cloth: the thickness must be a finite number", this);
        return;
    }
    _thickness = Mathf::Max(0.0f, t);
}

// --- Colliders ---------------------------------------------------------------------------------

void Cloth::AddCollider(ClothCollider& collider) {
    Ref<ClothCollider> ref(&collider);
    // A collider counts once however often it is added.
    if (std::find(_colliders.begin(), _colliders.end(), ref) != _colliders.end()) return;
    _colliders.push_back(ref);
    _collidersChanged = true;
    // Steps fill these without allocating.
    _shapesFrom.reserve(_colliders.size());
    _shapesTo.reserve(_colliders.size());
}

void Cloth::AddColliders(std::span<ClothCollider* const> colliders) {
    for (ClothCollider* c : colliders)
        if (c) AddCollider(*c);
}

bool Cloth::RemoveCollider(ClothCollider& collider) {
    auto it = std::find(_colliders.begin(), _colliders.end(), Ref<ClothCollider>(&collider));
    if (it == _colliders.end()) return false;
    _colliders.erase(it);
    // Erasing shifts the later colliders down, so _shapesFrom and _shapesTo would no longer pair
    // up by index.
    _collidersChanged = true;
    return true;
}

void Cloth::ClearColliders() {
    _colliders.clear();
    _collidersChanged = true;
}

// --- Lifecycle ---------------------------------------------------------------------------------

void Cloth::OnAfterDeserialize() {
    // Loaded values bypass the setters, so they are brought into the same ranges here. Unlike the
    // setters, which keep the old value, this replaces a non-finite number with a default.
    _size = Vector2(std::isfinite(_size.x) ? Mathf::Max(0.0f, _size.x) : 1.0f,
                    std::isfinite(_size.y) ? Mathf::Max(0.0f, _size.y) : 1.0f);
    if (!_gravity.IsFinite()) _gravity = Vector3(0, -9.81f, 0);
    if (!_wind.IsFinite()) _wind = Vector3();
    _damping = std::isfinite(_damping) ? Mathf::Clamp01(_damping) : 0.02f;
    _stiffness = std::isfinite(_stiffness) ? Mathf::Clamp01(_stiffness) : 1.0f;
    _bendStiffness = std::isfinite(_bendStiffness) ? Mathf::Clamp01(_bendStiffness) : 0.3f;
    _thickness = std::isfinite(_thickness) ? Mathf::Max(0.0f, _thickness) : 0.02f;
    _iterations = std::clamp(_iterations, 1, 50);
    _substeps = std::clamp(_substeps, 1, 8);
    _shapesFrom.reserve(_colliders.size());
    _shapesTo.reserve(_colliders.size());
}

void Cloth::Awake() {
    Build();
}

void Cloth::OnEnable() {
    Registry().cloths.push_back(this);
    // Makes the next Step begin from the rest shape at the anchor's current place, instead of
    // carrying on from where the cloth was when disabled.
    _atRest = true;
}

void Cloth::OnDisable() {
    // Registry asks for the current engine, so it must not be called once there is none.
    if (!Engine::Exists()) return;
    auto& cloths = Registry().cloths;
    cloths.erase(std::remove(cloths.begin(), cloths.end(), this), cloths.end());
}

Transform& Cloth::AnchorTransform() const {
    // Without an anchor, or once the reference is empty, the pins follow the cloth's own object.
    if (Transform* a = _anchor.Get()) return *a;
    return transform();
}

void Cloth::Build() {
    if (_columns < 2 || _rows < 2 || _columns > MAX_SIDE || _rows > MAX_SIDE) {
        Log::Error("Cloth: a side has 2 to " + std::to_string(MAX_SIDE) + " particles", this);
        _columns = std::clamp(_columns, 2, MAX_SIDE);
        _rows = std::clamp(_rows, 2, MAX_SIDE);
    }
    const size_t cols = size_t(_columns), rows = size_t(_rows), n = cols * rows;
    // Pins from the list in one pass: a long list from a file costs its length, once.
    std::vector<bool> pinned(n, false);
    size_t outside = 0;
    for (int index : _pinned)
        if (index < 0 || size_t(index) >= n)
            ++outside;
        else
            pinned[size_t(index)] = true;
    if (outside > 0)
        Log::Error("Cloth: " + std::to_string(outside) + " pinned particles are outside the grid", this);
    _position.assign(n, Vector3());
    _previous.assign(n, Vector3());
    _normal.assign(n, Vector3(0, 0, -1));
    _inverseMass.assign(n, 1.0f);
    _restInAnchor.assign(n, Vector3());
    _pinTo.assign(n, Vector3());
    _pinFrom.assign(n, Vector3());

    // Rest points: the grid on this object as it is now, held in the anchor's space.
    const Transform& self = transform();
    const Transform& anchor = AnchorTransform();
    // Spacing between neighbours: a width of 1 with 5 columns gives 0.25, and the columns run from
    // -0.5 to 0.5. Rows hang down from the object's origin.
    const float dx = _size.x / float(cols - 1), dy = _size.y / float(rows - 1);
    std::vector<Vector2> uv(2 * n);
    for (size_t r = 0; r < rows; ++r)
        for (size_t c = 0; c < cols; ++c) {
            const size_t i = r * cols + c;
            const Vector3 local(-_size.x * 0.5f + float(c) * dx, -float(r) * dy, 0);
            _restInAnchor[i] = anchor.InverseTransformPoint(self.TransformPoint(local));
            _inverseMass[i] = pinned[i] || (_pinTopRow && r == 0) ? 0.0f : 1.0f;
            // The back vertices start at n and share the front's texture coordinates; the top row
            // has v = 1.
            uv[i] = uv[i + n] = Vector2(float(c) / float(cols - 1), 1.0f - float(r) / float(rows - 1));
        }
    // Has to come before the links, which take their rest lengths from the current positions.
    ResetToRest();

    // Along the grid and its diagonals keep the shape; over two cells resists folding.
    _constraints.clear();
    auto link = [&](size_t r0, size_t c0, size_t r1, size_t c1, float stiffness) {
        // Drops links that would leave the grid on the right or at the bottom. The left side is
        // guarded by the caller, because c - 1 would wrap around at column 0.
        if (r1 >= rows || c1 >= cols) return;
        const uint32_t a = uint32_t(r0 * cols + c0), b = uint32_t(r1 * cols + c1);
        // The two shares stay 0 until RefreshPins computes them.
        _constraints.push_back({a, b, (_position[a] - _position[b]).Magnitude(), stiffness, 0, 0});
    };
    // Grouped so that neighbours in the list share no particle: the solver's steps then do not
    // wait on each other.
    for (size_t p = 0; p < 2; ++p)
        for (size_t r = 0; r < rows; ++r)
            for (size_t c = p; c < cols; c += 2)
                link(r, c, r, c + 1, _stiffness);
    // Links over two cells need pairs of columns: the first pass takes columns 0, 1, 4, 5 (0-2,
    // 1-3, 4-6, 5-7), the second takes 2, 3, 6, 7.
    for (size_t p = 0; p < 2; ++p)
        for (size_t r = 0; r < rows; ++r)
            for (size_t c = 0; c < cols; ++c)
                if ((c / 2) % 2 == p) link(r, c, r, c + 2, _bendStiffness);
    // Every second row per pass: rows 0-1 and 2-3 first, then 1-2 and 3-4, so no particle is
    // linked twice in a pass.
    for (int dc = 0; dc < 3; ++dc) // down, down-right, down-left
        for (size_t p = 0; p < 2; ++p)
            for (size_t r = p; r < rows; r += 2)
                for (size_t c = 0; c < cols; ++c)
                    if (dc == 0)
                        link(r, c, r + 1, c, _stiffness);
                    else if (dc == 1)
                        link(r, c, r + 1, c + 1, _stiffness);
                    else if (c > 0)
                        link(r, c, r + 1, c - 1, _stiffness);
    for (size_t p = 0; p < 2; ++p)
        for (size_t r = 0; r < rows; ++r)
            if ((r / 2) % 2 == p)
                for (size_t c = 0; c < cols; ++c)
                    link(r, c, r + 2, c, _bendStiffness);
    RefreshPins();

    // Two sides: the back is the same grid with its normals and winding turned over.
    std::vector<uint32_t> triangles;
    // Each cell has two triangles per side, which makes 12 indices.
    triangles.reserve((cols - 1) * (rows - 1) * 12);
    for (size_t r = 0; r + 1 < rows; ++r)
        for (size_t c = 0; c + 1 < cols; ++c) {
            const uint32_t tl = uint32_t(r * cols + c), tr = tl + 1, bl = uint32_t(tl + cols), br = bl + 1;
            const uint32_t front[6] = {tl, tr, bl, tr, br, bl};
            triangles.insert(triangles.end(), front, front + 6);
            // In a 2 by 2 grid n is 4: the front is 0 1 2, 1 3 2 and the back 4 6 5, 5 6 7, the
            // same triangles wound the other way.
            const uint32_t back[6] = {uint32_t(tl + n), uint32_t(bl + n), uint32_t(tr + n),
                                      uint32_t(tr + n), uint32_t(bl + n), uint32_t(br + n)};
            triangles.insert(triangles.end(), back, back + 6);
        }
    _meshVertices.assign(2 * n, Vector3());
    _meshNormals.assign(2 * n, Vector3());
    // The mesh is kept across rebuilds and only refilled; the cloth owns it and the filter gets a
    // plain pointer.
    if (!_mesh) {
        _mesh = std::make_unique<Mesh>();
        _mesh->SetName(gameObject().Name() + " cloth");
    }
    // Zeros for now, to give the mesh its size; WriteMesh fills in the real positions and normals
    // at the end.
    _mesh->SetVertices(std::vector<Vector3>(2 * n));
    _mesh->SetNormals(std::vector<Vector3>(2 * n));
    _mesh->SetUV(std::move(uv));
    _mesh->SetSubMeshCount(1);
    _mesh->SetTriangles(std::move(triangles));
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter) filter = &gameObject().AddComponent<MeshFilter>();
    filter->SetSharedMesh(_mesh.get());
    _built = true;
    WriteMesh();
}

void Cloth::RefreshPins() {
    for (Constraint& k : _constraints) {
        const float wa = _inverseMass[k.a], wb = _inverseMass[k.b];
        // Each end takes a share of the correction by its inverse mass. At stiffness 1, two free
        // particles take 0.5 each, and a free one linked to a pin takes all of it. Two pins would
        // give 0/0, hence the test.
        k.shareA = wa + wb > 0 ? wa / (wa + wb) * k.stiffness : 0;
        k.shareB = wa + wb > 0 ? wb / (wa + wb) * k.stiffness : 0;
    }
    _tethers.clear();
    const Transform& anchor = AnchorTransform();
    const size_t n = _position.size();
    std::vector<Vector3> rest(n);
    std::vector<uint32_t> pins;
    for (size_t i = 0; i < n; ++i) {
        // Tether lengths come from the rest shape, not from where the cloth hangs now.
        rest[i] = anchor.TransformPoint(_restInAnchor[i]);
        if (_inverseMass[i] == 0) pins.push_back(uint32_t(i));
    }
    // Ties each free particle to its nearest pin. The cost is free particles times pins, paid when
    // pins change and not on every step.
    for (size_t i = 0; i < n; ++i) {
        if (_inverseMass[i] == 0) continue;
        float best = INFINITY;
        uint32_t pin = 0;
        for (uint32_t j : pins) {
            const float d = (rest[j] - rest[i]).SqrMagnitude();
            if (d < best) best = d, pin = j;
        }
        // With no pins the distance stays infinite and the cloth gets no tethers.
        if (std::isfinite(best)) _tethers.push_back({uint32_t(i), pin, std::sqrt(best)});
    }
}

void Cloth::ResetToRest() {
    if (_position.empty()) return;
    const Transform& anchor = AnchorTransform();
    for (size_t i = 0; i < _position.size(); ++i) {
        // Equal current and previous positions mean no velocity, and equal pin ends mean no pin
        // movement.
        _position[i] = _previous[i] = _pinFrom[i] = _pinTo[i] = anchor.TransformPoint(_restInAnchor[i]);
        _normal[i] = -transform().Forward();
    }
    _atRest = false;
    // The cloth has jumped, so the next step must not sweep the colliders from their old places.
    _collidersChanged = true;
}

// --- Simulation --------------------------------------------------------------------------------

void Cloth::Step(float dt) {
    // Written as a negated comparison so that a NaN step is refused too.
    if (!_built || !(dt > 0.0f)) return;
    if (_atRest) ResetToRest();

    const Transform& anchor = AnchorTransform();
    for (size_t i = 0; i < _position.size(); ++i)
        if (_inverseMass[i] == 0) _pinTo[i] = anchor.TransformPoint(_restInAnchor[i]);

    // Colliders as they are now; a list that changed starts this step without sweeping.
    size_t live = 0;
    // Closes the gaps in place and keeps the order of the colliders that remain.
    for (size_t k = 0; k < _colliders.size(); ++k)
        if (!_colliders[k].Empty()) _colliders[live++] = _colliders[k];
    if (live != _colliders.size()) {
        _colliders.resize(live); // destroyed colliders drop out
        _collidersChanged = true;
    }
    _shapesTo.clear();
    for (const Ref<ClothCollider>& c : _colliders)
        _shapesTo.push_back(c->WorldShape());
    const bool changed = _collidersChanged || _shapesFrom.size() != _shapesTo.size();
    if (changed) {
        // Start and end shapes are made equal, so the colliders stand still for this step.
        _shapesFrom.assign(_shapesTo.begin(), _shapesTo.end());
        _collidersChanged = false;
    }

    const int substeps = std::max(1, _substeps);
    const float h = dt / float(substeps);
    // The blend runs up to exactly 1: with 4 substeps it is 0.25, 0.5, 0.75 and 1, so pins and
    // colliders finish the step where they were sampled.
    for (int s = 1; s <= substeps; ++s)
        Solve(h, float(s) / float(substeps));
    // A collider added where the cloth hangs pushes it out; the cloth then starts still from
    // there rather than being flung by the push.
    if (changed) std::copy(_position.begin(), _position.end(), _previous.begin());

    // One bad input (a collider at infinity) must not leave the cloth broken for good.
    for (const Vector3& p : _position)
        if (!p.IsFinite()) {
            // The flag keeps a cloth that breaks on every step from filling the log.
            if (!_reportedInvalid) Log::Error("Cloth: the simulation became invalid and was reset", this);
            _reportedInvalid = true;
            ResetToRest();
            break;
        }

    // The end of this step is the start of the next, so pins and colliders move without gaps
    // between steps.
    std::copy(_pinTo.begin(), _pinTo.end(), _pinFrom.begin());
    std::copy(_shapesTo.begin(), _shapesTo.end(), _shapesFrom.begin());
    WriteMesh();
}

void Cloth::Solve(float h, float blend) {
    const size_t cols = size_t(_columns), rows = size_t(_rows), n = _position.size();
    // Damping is given per physics step; spread it evenly over the substeps.
    const float keep = std::pow(1.0f - _damping, 1.0f / float(std::max(1, _substeps)));
    const float h2 = h * h;
    for (size_t i = 0; i < n; ++i) {
        if (_inverseMass[i] == 0) {
            // Both positions are set, so a pin carries no velocity of its own if it is released
            // later.
            _position[i] = _previous[i] = Vector3::LerpUnclamped(_pinFrom[i], _pinTo[i], blend);
            continue;
        }
        // Velocity is not stored: it is the distance moved in the last substep, so it is added
        // below without a factor of h. With damping 0.19 and 2 substeps keep is 0.9, which leaves
        // 0.81 after the whole step.
        const Vector3 velocity = (_position[i] - _previous[i]) * keep;
        // Only the part of the wind along the normal pushes. The normal appears twice, so its sign
        // does not matter, and wind blowing edge-on does nothing.
        const Vector3 wind = _normal[i] * Vector3::Dot(_normal[i], _wind);
        _previous[i] = _position[i];
        _position[i] += velocity + (_gravity + wind) * h2;
    }
    for (int it = 0; it < _iterations; ++it) {
        for (const Constraint& k : _constraints) {
            Vector3& a = _position[k.a];
            Vector3& b = _position[k.b];
            const Vector3 d = b - a;
            const float len = d.Magnitude();
            if (len <= 1e-9f) continue; // two pins have no share and hold each other as they are
            // A link of rest length 1 stretched to 1.25 gives f = 0.2 and a total correction of
            // 0.25, or 0.125 for each of two free ends. A compressed link gives a negative f and
            // pushes its ends apart.
            const float f = 1.0f - k.rest / len;
            a += d * (k.shareA * f);
            b -= d * (k.shareB * f);
        }
        for (const Tether& t : _tethers) {
            const Vector3 d = _position[t.particle] - _position[t.pin];
            const float len = d.Magnitude();
            // Works one way only: a particle nearer than its rest distance is left slack. At rest
            // 2 and length 2.5 the offset is scaled by 0.8. The pin itself does not move.
            if (len > t.rest) _position[t.particle] = _position[t.pin] + d * (t.rest / len);
        }
        // Last in each iteration, so links and tethers cannot leave a particle inside a collider
        // once the loop ends.
        Collide(blend);
    }
    // Surface normals for the wind and the mesh.
    for (size_t r = 0; r < rows; ++r)
        for (size_t c = 0; c < cols; ++c) {
            // At the border the missing neighbour is replaced by the particle itself, which gives
            // a one-sided difference.
            const size_t l = r * cols + (c > 0 ? c - 1 : c), rt = r * cols + (c + 1 < cols ? c + 1 : c);
            const size_t up = (r > 0 ? r - 1 : r) * cols + c, dn = (r + 1 < rows ? r + 1 : r) * cols + c;
            // Right cross down: for a flat cloth (1,0,0) and (0,-1,0) give (0,0,-1).
            const Vector3 nrm = Vector3::Cross(_position[rt] - _position[l], _position[dn] - _position[up]);
            const float len = nrm.Magnitude();
            // Where the cloth has collapsed to no area the last good normal is kept.
            if (len > 1e-12f) _normal[r * cols + c] = nrm / len;
        }
}

void Cloth::Collide(float blend) {
    if (_shapesTo.empty()) return;
    // The blend at the end of the previous substep: 0.25 when blend is 0.5 with 4 substeps. It
    // places the collider where it was when _previous was current.
    const float before = blend - 1.0f / float(std::max(1, _substeps));
    for (size_t k = 0; k < _shapesTo.size(); ++k) {
        const ClothShape now = Blend(_shapesFrom[k], _shapesTo[k], blend);
        const ClothShape was = Blend(_shapesFrom[k], _shapesTo[k], before);
        const float reach = now.radius + _thickness;
        // Also skips a shape whose radius is NaN.
        if (!(reach > 0)) continue;
        for (size_t i = 0; i < _position.size(); ++i) {
            if (_inverseMass[i] == 0) continue;
            Vector3& p = _position[i];
            const Vector3 q = ClosestOnSegment(p, now.a, now.b);
            Vector3 out = p - q;
            const float d2 = out.SqrMagnitude();
            // Squares are compared, so particles out of reach cost no square root.
            if (d2 >= reach * reach) continue;
            // Push out on the side the particle came from, so a fast collider cannot carry it
            // across its axis and out through the far side.
            const Vector3 from = _previous[i] - ClosestOnSegment(_previous[i], was.a, was.b);
            // A particle on the axis has no direction of its own and uses the earlier one as well.
            if (Vector3::Dot(out, from) < 0 || d2 < 1e-12f) out = from;
            const float len = out.Magnitude();
            // If the particle was on the axis before too, any direction will do. Up has length 1,
            // which is why the next line divides by 1 in that case.
            if (len < 1e-6f) out = Vector3::Up();
            const Vector3 pushed = q + out * (reach / (len < 1e-6f ? 1.0f : len));
            // The push moves the particle without speeding it up: a cloth caught inside a body
            // (a collider added where the cloth hangs) slides out instead of being flung away.
            _previous[i] += pushed - p;
            // The particle ends exactly at reach from the axis: with a reach of 0.5, one found at
            // 0.2 moves out by 0.3.
            p = pushed;
        }
    }
}

void Cloth::WriteMesh() {
    const size_t n = _position.size();
    // The particles are in world space but the mesh is drawn under this object's transform, so
    // that transform has to be undone.
    const Matrix4x4 toLocal = transform().LocalToWorldMatrix().Inverse();
    for (size_t i = 0; i < n; ++i) {
        const Vector3 p = toLocal.MultiplyPoint3x4(_position[i]);
        const Vector3 nl = toLocal.MultiplyVector(_normal[i]).Normalized();
        _meshVertices[i] = _meshVertices[i + n] = p;
        _meshNormals[i] = nl;
        // The back shares the front's positions but faces the other way, so each side is lit by
        // its own normals.
        _meshNormals[i + n] = -nl;
    }
    _mesh->UpdateVertices(_meshVertices, _meshNormals);
}

} // namespace engine::cloth

QUORVEL_TYPE_NAMED(engine::cloth::Cloth, "Cloth") {
    // The numbers loaded here are brought into range by OnAfterDeserialize, while the grid size
    // and the pin list are checked in Build.
    type.Base<engine::Behaviour>()
        .Field<&engine::cloth::Cloth::_columns>("_columns")
        .Field<&engine::cloth::Cloth::_rows>("_rows")
        .Field<&engine::cloth::Cloth::_size>("_size")
        .Field<&engine::cloth::Cloth::_pinTopRow>("_pinTopRow")
        .Field<&engine::cloth::Cloth::_pinned>("_pinned")
        .Field<&engine::cloth::Cloth::_anchor>("_anchor")
        .Field<&engine::cloth::Cloth::_gravity>("_gravity")
        .Field<&engine::cloth::Cloth::_wind>("_wind")
        .Field<&engine::cloth::Cloth::_damping>("_damping")
        .Field<&engine::cloth::Cloth::_stiffness>("_stiffness")
        .Field<&engine::cloth::Cloth::_bendStiffness>("_bendStiffness")
        .Field<&engine::cloth::Cloth::_iterations>("_iterations")
        .Field<&engine::cloth::Cloth::_substeps>("_substeps")
        .Field<&engine::cloth::Cloth::_thickness>("_thickness")
        .Field<&engine::cloth::Cloth::_colliders>("_colliders");
}
