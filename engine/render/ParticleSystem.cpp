/*
 * Runs a particle effect from emission to drawing. Play, Stop and Pause only change the state and
 * the emitting flag; Simulate does the work, first ageing and moving live particles, then emitting
 * bursts and the steady rate, and last calling Finish once emission is over and nothing is left
 * alive. Collect turns the live particles into one run of camera-facing quads. Live particles sit
 * packed in _particles, with new ones added at the end, and Random01 drives the shape, so the
 * order of its calls decides what a seed looks like.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {
namespace {

constexpr float GRAVITY = 9.81f;

// Soft round dot, unlit and blended: what an effect without a material shows.
const Material& DefaultParticleMaterial() {
    // Built on the first call and kept as a static, because the material is given its address. It
    // is declared before the material and so is destroyed after it.
    static Texture2D dot = [] {
        const int n = 32;
        Image image(n, n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Pixel centres map to -1..1 on both axes, so the dot is centred between the
                // middle pixels.
                float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                // Doubling before the clip keeps the inner half of the radius opaque and fades the
                // rest: at distance 0.75, a is 0.25 and the alpha 0.5.
                image.SetPixel(x, y, {255, 255, 255, uint8_t(std::lround(255 * std::min(1.0f, a * 2.0f)))});
            }
        return Texture2D(std::move(image), "Default-Particle");
    }();
    static Material material(Color::White(), RenderMode::Transparent);
    // The comma expression sits in a static's initialiser so that the set-up runs once, not on
    // every call.
    static bool setUp = (material.SetName("Default-Particle"), material.SetShader(ShaderKind::Unlit),
                         material.SetMainTexture(&dot), true);
    (void)setUp;
    return material;
}

} // namespace

// Checks the numbers that content put straight into the fields, past the setters, and readies the
// generator and the storage before the first particle.
void ParticleSystem::Awake() {
    // Content holds what a file says; a value past float range arrives as infinity.
    struct Setting {
        float ParticleSystem::*field;
        const char* name;
        float fallback;
    };
    // The fallbacks repeat the member initialisers in the header, and the names repeat the
    // reflected field names; change them together.
    static const Setting settings[] = {
        {&ParticleSystem::_duration, "_duration", 5.0f},
        {&ParticleSystem::_startLifetime, "_startLifetime", 5.0f},
        {&ParticleSystem::_startSpeed, "_startSpeed", 5.0f},
        {&ParticleSystem::_startSize, "_startSize", 1.0f},
        {&ParticleSystem::_gravityModifier, "_gravityModifier", 0.0f},
        {&ParticleSystem::_rateOverTime, "_rateOverTime", 10.0f},
        {&ParticleSystem::_shapeAngle, "_shapeAngle", 25.0f},
        {&ParticleSystem::_shapeRadius, "_shapeRadius", 0.0f},
    };
    for (const Setting& setting : settings)
        if (!Finite(this->*setting.field, setting.name)) this->*setting.field = setting.fallback;
    // Xorshift never leaves a state of 0, so seed 0 runs as 1.
    _rng = uint32_t(_randomSeed) ? uint32_t(_randomSeed) : 1u;
    // Reserving the maximum up front lets emission fill the system without reallocating. A
    // negative maximum from content reserves nothing.
    _particles.reserve(size_t(std::max(_maxParticles, 0)));
}

// OnDisable leaves the state Stopped, so Play here starts a new cycle from time 0 on every enable,
// not just the first.
void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (_playOnAwake) Play();
}

// A deactivated effect loses its particles quietly (no stop action), so a pooled effect starts
// clean when it is taken again.
void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    _particles.clear();
    // Set directly, since Stop could reach Finish and run the stop action.
    _state = State::Stopped;
    _emitting = false;
    _time = 0;
}

// Rejects NaN and both infinities but does not look at the range: a negative rate or a zero
// duration passes, and Simulate has to cope with it.
bool ParticleSystem::Finite(float value, const char* setting) const {
    if (std::isfinite(value)) return true;
    Log::Error(std::string("Particle system setting ") + setting + " must be a finite number.", this);
    return false;
}

void ParticleSystem::SetDuration(float d) {
    if (Finite(d, "_duration")) _duration = d;
}
void ParticleSystem::SetStartLifetime(float s) {
    if (Finite(s, "_startLifetime")) _startLifetime = s;
}
void ParticleSystem::SetStartSpeed(float s) {
    if (Finite(s, "_startSpeed")) _startSpeed = s;
}
void ParticleSystem::SetStartSize(float s) {
    if (Finite(s, "_startSize")) _startSize = s;
}
void ParticleSystem::SetGravityModifier(float g) {
    if (Finite(g, "_gravityModifier")) _gravityModifier = g;
}
void ParticleSystem::SetRateOverTime(float r) {
    if (Finite(r, "_rateOverTime")) _rateOverTime = r;
}
void ParticleSystem::SetShapeAngle(float degrees) {
    if (Finite(degrees, "_shapeAngle")) _shapeAngle = degrees;
}
void ParticleSystem::SetShapeRadius(float r) {
    if (Finite(r, "_shapeRadius")) _shapeRadius = r;
}

// Restarts the sequence at once, so particles emitted after this call repeat for the same seed.
// The field keeps the seed as given, even 0, while the generator takes 1 in its place.
void ParticleSystem::SetRandomSeed(uint32_t seed) {
    _randomSeed = int(seed);
    _rng = seed ? seed : 1u;
}

void ParticleSystem::SetMaxParticles(int n) {
    _maxParticles = std::max(n, 0);
    // Shrinking cuts from the end, where EmitOne adds, so the latest particles go first.
    if (_particles.size() > size_t(_maxParticles)) _particles.resize(size_t(_maxParticles));
    _particles.reserve(size_t(_maxParticles));
}

void ParticleSystem::SetColorOverLifetime(const Color& start, const Color& end) {
    _useColorOverLifetime = true;
    _colorStart = start;
    _colorEnd = end;
}

// Resumes a paused system where it was; otherwise starts a new cycle at time 0. Particles still
// alive from an earlier cycle stay.
void ParticleSystem::Play() {
    if (_state == State::Paused) {
        _state = State::Playing;
        return;
    }
    // A system that was stopped but still shows particles is Playing with _emitting false, so it
    // gets past this test and emits again.
    if (_state == State::Playing && _emitting) return;
    _state = State::Playing;
    _emitting = true;
    _finishPending = false;
    _time = 0;
    _emitCarry = 0;
    // Bursts at time 0 go out with the first step so that a system played and placed in the same
    // frame emits at its new place.
}

// Ends emission and lets live particles run out, unless asked to clear them. With none left it
// finishes here; otherwise Simulate finishes it when the last one dies.
void ParticleSystem::Stop(StopBehavior behavior) {
    // Keeps a second Stop on a finished system from running the stop action again.
    if (_state == State::Stopped && _particles.empty()) return;
    _emitting = false;
    if (behavior == StopBehavior::StopEmittingAndClear) _particles.clear();
    // Simulate skips a paused system, so without this the remaining particles would stay frozen
    // and Finish would not be reached.
    if (_state == State::Paused) _state = State::Playing;
    if (_particles.empty()) Finish();
}

// Affects only a playing system. Simulate then returns early, so the clock, the particles and the
// emission carry all hold still.
void ParticleSystem::Pause() {
    if (_state == State::Playing) _state = State::Paused;
}

// Leaves the state alone: a playing system goes on emitting, and one whose emission is over
// finishes on its next step.
void ParticleSystem::Clear() {
    _particles.clear();
}

// With a maximum of 1000 and 990 alive, Emit(50) adds 10. A negative count adds none.
void ParticleSystem::Emit(int count) {
    // A full system costs nothing however many are asked for.
    const int room = std::max(0, _maxParticles - int(_particles.size()));
    for (int i = 0, n = std::min(count, room); i < n; ++i)
        EmitOne();
}

float ParticleSystem::Random01() {
    // xorshift32: the same sequence on every platform for a given seed.
    _rng ^= _rng << 13;
    _rng ^= _rng >> 17;
    _rng ^= _rng << 5;
    // The top 24 bits fit a float exactly, so the result lies in 0..1 and never reaches 1.
    return float(_rng >> 8) / float(1u << 24);
}

// Picks a direction and a start offset in the object's own space, then stores them in the
// simulation space. Reordering the Random01 calls would change what every seed produces.
void ParticleSystem::EmitOne() {
    if (_particles.size() >= size_t(_maxParticles)) return;
    Vector3 dir, offset;
    if (_shape == ParticleShape::Sphere) {
        // An even z with an even angle spreads directions evenly over the sphere; picking two even
        // angles would crowd the poles.
        float z = Random01() * 2 - 1, a = Random01() * 2 * Mathf::PI,
              r = std::sqrt(std::max(0.0f, 1 - z * z));
        dir = {r * std::cos(a), r * std::sin(a), z};
        offset = dir * (_shapeRadius * Random01());
    } else {
        // Inside a cone around the local forward axis, from a disc of the shape's radius.
        float cosMax = std::cos(_shapeAngle * Mathf::DEG2RAD);
        // Here z runs from 1 down to the cosine of the cone angle, about 0.906 at 25 degrees,
        // which covers the cap evenly.
        float z = 1 - Random01() * (1 - cosMax), a = Random01() * 2 * Mathf::PI;
        float r = std::sqrt(std::max(0.0f, 1 - z * z));
        dir = {r * std::cos(a), r * std::sin(a), z};
        // The square root spreads the starts evenly over the disc's area; a plain random distance
        // would crowd its centre.
        float d = _shapeRadius * std::sqrt(Random01()), b = Random01() * 2 * Mathf::PI;
        offset = {d * std::cos(b), d * std::sin(b), 0};
    }
    Particle p;
    p.startLifetime = p.remainingLifetime = _startLifetime;
    p.startSize = _startSize;
    p.startColor = _startColor;
    // World particles take the object's place and rotation once, at birth, and stay behind when it
    // moves. Local ones are placed by the transform at draw time and move with it.
    if (_simulationSpace == SimulationSpace::World) {
        const Transform& t = transform();
        p.position = t.TransformPoint(offset);
        p.velocity = t.TransformDirection(dir) * _startSpeed;
    } else {
        p.position = offset;
        p.velocity = dir * _startSpeed;
    }
    _particles.push_back(p);
}

void ParticleSystem::Update() {
    Simulate(engine::Time::DeltaTime());
}

// Ageing comes before emission, so particles born in this step are first moved in the next one.
void ParticleSystem::Simulate(float dt) {
    // Writing the test as !(dt > 0) turns away NaN as well as zero and negative steps.
    if (_state == State::Paused || !(dt > 0) || !std::isfinite(dt)) return;
    // A stopped system may still hold particles from a direct Emit, and those have to age too.
    if (_state == State::Stopped && _particles.empty()) return;

    // Age and move what is alive.
    Vector3 gravity{0, -GRAVITY * _gravityModifier * dt, 0};
    // Turns the pull into the object's space, so that local particles still fall towards world
    // down when the object is rotated.
    if (_simulationSpace == SimulationSpace::Local && _gravityModifier != 0)
        gravity = transform().InverseTransformDirection(gravity);
    // Survivors slide forward over the dead in the same array, which keeps their order and needs
    // no second buffer.
    size_t kept = 0;
    for (size_t i = 0; i < _particles.size(); ++i) {
        Particle& p = _particles[i];
        p.remainingLifetime -= dt;
        if (!std::isfinite(p.remainingLifetime) || p.remainingLifetime <= 0) continue; // no immortals
        // Velocity changes before position, so this step's gravity already counts in this step's
        // move.
        p.velocity += gravity;
        p.position += p.velocity * dt;
        _particles[kept++] = p;
    }
    _particles.resize(kept);

    if (_emitting) {
        float before = _time, after = _time + dt;
        // Bursts whose time falls in (before, after], and those at 0 on the first step.
        auto burstsIn = [&](float from, float to, bool includeFrom) {
            for (const auto& b : _bursts)
                if ((b.time > from || (includeFrom && b.time == from)) && b.time <= to) Emit(b.count);
        };
        // Emission stops at the end of the cycle, so a burst timed past the duration never goes
        // out.
        float cycleEnd = std::min(after, _duration);
        burstsIn(before, cycleEnd, before == 0);
        // Counted in double and handed out only as far as there is room: a huge rate neither
        // overflows the count nor loops past a full system.
        double due = double(_emitCarry) + double(_rateOverTime) * (std::min(after, _duration) - before);
        double whole = std::floor(due + 1e-4); // rounding slack, so 20 per second for 1 s is 20
        // The carry may be slightly negative when the slack rounded up, which evens out the count
        // later. A negative or non-finite amount resets it to 0.
        _emitCarry = std::isfinite(due) && whole >= 0 ? float(due - whole) : 0.0f;
        // Capping before the cast keeps a huge count within int range.
        if (whole >= 1) Emit(int(std::min(whole, double(_maxParticles))));
        _time = after;
        if (_time >= _duration) {
            // A duration of 0 or less ends emission even for a looping system, as fmod by 0 gives
            // NaN.
            if (_looping && _duration > 0) {
                _time = std::fmod(_time, _duration);
                burstsIn(0, _time, true);
                // The overrun's share waits in the carry for the next step. With duration 5 and
                // rate 10, a step from 4.9 to 5.2 has 1 due now, then sets the time to 0.2 and
                // carries 2 more.
                _emitCarry += _rateOverTime * _time;
            } else {
                _emitting = false;
            }
        }
    }
    // Only a Playing system finishes here, so particles emitted by hand on a stopped one die
    // without a stop action.
    if (!_emitting && _state == State::Playing && _particles.empty()) Finish();
}

// Both callers, Stop and Simulate, do this as their last act, so nothing they do afterwards can
// undo what the stop action changes.
void ParticleSystem::Finish() {
    _state = State::Stopped;
    _emitting = false;
    _time = 0;
    // The state is already reset, so an onStopped listener may call Play and start the system
    // again.
    switch (_stopAction) {
    case StopAction::None:
        break;
    case StopAction::Disable:
        gameObject().SetActive(false);
        break;
    case StopAction::Destroy:
        Object::Destroy(&gameObject());
        break;
    case StopAction::Callback:
        onStopped.Invoke();
        break;
    }
}

// A negative size copies nothing and returns 0.
int ParticleSystem::GetParticles(Particle* out, int size) const {
    int n = std::min(size, int(_particles.size()));
    std::copy_n(_particles.begin(), std::max(n, 0), out);
    return std::max(n, 0);
}

void ParticleSystem::SetParticles(const Particle* in, int count) {
    count = std::clamp(count, 0, _maxParticles);
    _particles.assign(in, in + count);
}

// Multiplies rather than replaces: a start alpha of 0.8, halfway through a fade from 1 to 0, shows
// as 0.4.
Color ParticleSystem::CurrentColor(const Particle& p) const {
    if (!_useColorOverLifetime) return p.startColor;
    Color over = Color::Lerp(_colorStart, _colorEnd, p.AgeFraction());
    return {p.startColor.r * over.r, p.startColor.g * over.g, p.startColor.b * over.b,
            p.startColor.a * over.a};
}

// Recomputed from the live particles on each call; with none alive it falls back to a point at the
// object's position.
Bounds ParticleSystem::GetBounds() const {
    if (_particles.empty()) return Renderer::GetBounds();
    bool local = _simulationSpace == SimulationSpace::Local;
    const Matrix4x4& m = transform().LocalToWorldMatrix();
    // Starts inside out, so the first particle sets both corners.
    Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    float size = 0;
    for (const auto& p : _particles) {
        Vector3 w = local ? m.MultiplyPoint3x4(p.position) : p.position;
        lo = Vector3::Min(lo, w), hi = Vector3::Max(hi, w);
        size = std::max(size, p.startSize);
    }
    Bounds b;
    b.SetMinMax(lo, hi);
    // The corners cover particle centres only, so the box grows by the largest size to take in the
    // quads.
    b.Expand(size);
    return b;
}

// Adds one quad per particle to the list's shared buffers and a single draw item for the whole
// run. With no particles it returns before MarkVisible, so an empty system does not count as seen.
void ParticleSystem::Collect(const ViewInfo& view, DrawList& out) {
    if (_particles.empty()) return;
    bool local = _simulationSpace == SimulationSpace::Local;
    const Matrix4x4& m = transform().LocalToWorldMatrix();
    uint32_t firstIndex = uint32_t(out.indices.size());
    for (const auto& p : _particles) {
        Vector3 w = local ? m.MultiplyPoint3x4(p.position) : p.position;
        // Sizes are world units in both spaces; the object's scale moves local particles apart but
        // does not enlarge their quads.
        float half = p.startSize * 0.5f;
        out.AddQuad(w, view.right * half, view.up * half, CurrentColor(p));
    }
    DrawItem item;
    item.firstIndex = firstIndex;
    item.indexCount = uint32_t(out.indices.size()) - firstIndex;
    // The whole system sorts by its object's position, even when world-space particles have
    // drifted far from it.
    item.depth = Vector3::Dot(transform().Position() - view.position, view.forward);
    FillSlot(item, 0);
    // FillSlot has put the general default material in an empty slot; the soft dot replaces it,
    // and the queue must then be read again from the new material.
    if (!SharedMaterial()) {
        item.material = &DefaultParticleMaterial();
        item.queue = item.material->RenderQueue();
    }
    out.items.push_back(item);
    MarkVisible();
}

} // namespace engine

// These names and numbers repeat the enums in the header and have to change with them.
QUORVEL_ENUM(engine::SimulationSpace, {{"Local", 0}, {"World", 1}});
QUORVEL_ENUM(engine::StopAction, {{"None", 0}, {"Disable", 1}, {"Destroy", 2}, {"Callback", 3}});
QUORVEL_ENUM(engine::ParticleShape, {{"Sphere", 0}, {"Cone", 1}});
QUORVEL_TYPE_NAMED(engine::ParticleBurst, "ParticleBurst") {
    type.Field<&engine::ParticleBurst::time>("time").Field<&engine::ParticleBurst::count>("count");
}
// Registers the settings only; live particles, clock, play state and generator are left out.
QUORVEL_TYPE_NAMED(engine::ParticleSystem, "ParticleSystem") {
    using P = engine::ParticleSystem;
    type.Base<engine::Renderer>()
        .Field<&P::_duration>("_duration")
        .Field<&P::_looping>("_looping")
        .Field<&P::_playOnAwake>("_playOnAwake")
        .Field<&P::_startLifetime>("_startLifetime")
        .Field<&P::_startSpeed>("_startSpeed")
        .Field<&P::_startSize>("_startSize")
        .Field<&P::_startColor>("_startColor")
        .Field<&P::_gravityModifier>("_gravityModifier")
        .Field<&P::_simulationSpace>("_simulationSpace")
        .Field<&P::_maxParticles>("_maxParticles")
        .Field<&P::_rateOverTime>("_rateOverTime")
        .Field<&P::_bursts>("_bursts")
        .Field<&P::_shape>("_shape")
        .Field<&P::_shapeAngle>("_shapeAngle")
        .Field<&P::_shapeRadius>("_shapeRadius")
        .Field<&P::_useColorOverLifetime>("_useColorOverLifetime")
        .Field<&P::_colorStart>("_colorStart")
        .Field<&P::_colorEnd>("_colorEnd")
        .Field<&P::_stopAction>("_stopAction")
        .Field<&P::_randomSeed>("_randomSeed")
        .Method<&P::Play>("Play")
        .Method<&P::Clear>("Clear");
}
