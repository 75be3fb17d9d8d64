// Spray effects: splashes, explosions, sparkles, coins flying to a counter. Emits camera-facing
// particles by rate and in bursts, moves them by their velocity and gravity in world or local
// space, fades their colour over their life and draws them. Simulates on scaled time in Update,
// headless too, so pooled effects can rely on the stop action: when a system has stopped and its
// last particle is gone it disables or destroys its object, or raises onStopped.
#pragma once

#include "engine/core/Event.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <vector>

namespace engine {

enum class SimulationSpace { Local = 0, World = 1 };
enum class StopAction { None = 0, Disable = 1, Destroy = 2, Callback = 3 };
enum class StopBehavior { StopEmitting = 0, StopEmittingAndClear = 1 };
enum class ParticleShape { Sphere = 0, Cone = 1 };

struct ParticleBurst {
    float time = 0; // seconds into the system's cycle
    int count = 10;
};

struct Particle {
    Vector3 position; // in the system's simulation space
    Vector3 velocity;
    float startLifetime = 1;
    float remainingLifetime = 1;
    float startSize = 1;
    Color startColor = Color::White();
    // Life used so far, 0 at birth and 1 at death.
    float AgeFraction() const { return startLifetime > 0 ? 1.0f - remainingLifetime / startLifetime : 1.0f; }
};

class ParticleSystem : public Renderer {
public:
    ParticleSystem() = default;

    void Play();
    void Stop(StopBehavior behavior = StopBehavior::StopEmitting);
    void Pause();
    void Clear();
    // Emits `count` particles now, whether playing or not, as many as there is room for.
    void Emit(int count);
    // Advances the system by `dt` seconds as Update would.
    void Simulate(float dt);

    bool IsPlaying() const { return _state == State::Playing; }
    bool IsPaused() const { return _state == State::Paused; }
    bool IsStopped() const { return _state == State::Stopped; }
    // Playing, or still showing particles.
    bool IsAlive() const { return IsPlaying() || !_particles.empty(); }
    int ParticleCount() const { return int(_particles.size()); }
    float Time() const { return _time; }

    // Copies up to `size` live particles into `out`; returns how many.
    int GetParticles(Particle* out, int size) const;
    // Replaces the live particles with the first `count` of `in` (a remaining lifetime of 0 or
    // less ends a particle at the next step).
    void SetParticles(const Particle* in, int count);

    // Raised once each time the system finishes with the Callback stop action.
    Event<> onStopped;

    // Settings (the main, emission, shape and colour modules of an effect). A number that is not
    // finite is logged and changes nothing; one read from content is logged and set to its default.
    float Duration() const { return _duration; }
    void SetDuration(float d);
    bool Looping() const { return _looping; }
    void SetLooping(bool l) { _looping = l; }
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool p) { _playOnAwake = p; }
    float StartLifetime() const { return _startLifetime; }
    void SetStartLifetime(float s);
    float StartSpeed() const { return _startSpeed; }
    void SetStartSpeed(float s);
    float StartSize() const { return _startSize; }
    void SetStartSize(float s);
    Color StartColor() const { return _startColor; }
    void SetStartColor(const Color& c) { _startColor = c; }
    float GravityModifier() const { return _gravityModifier; }
    void SetGravityModifier(float g);
    SimulationSpace Space() const { return _simulationSpace; }
    void SetSpace(SimulationSpace s) { _simulationSpace = s; }
    int MaxParticles() const { return _maxParticles; }
    void SetMaxParticles(int n);
    float RateOverTime() const { return _rateOverTime; }
    void SetRateOverTime(float r);
    const std::vector<ParticleBurst>& Bursts() const { return _bursts; }
    void SetBursts(std::vector<ParticleBurst> b) { _bursts = std::move(b); }
    ParticleShape Shape() const { return _shape; }
    void SetShape(ParticleShape s) { _shape = s; }
    float ShapeAngle() const { return _shapeAngle; }
    void SetShapeAngle(float degrees);
    float ShapeRadius() const { return _shapeRadius; }
    void SetShapeRadius(float r);
    // Colour over life: the particle's colour is multiplied by a blend from start to end.
    bool UseColorOverLifetime() const { return _useColorOverLifetime; }
    void SetColorOverLifetime(const Color& start, const Color& end);
    void DisableColorOverLifetime() { _useColorOverLifetime = false; }
    StopAction GetStopAction() const { return _stopAction; }
    void SetStopAction(StopAction a) { _stopAction = a; }
    uint32_t RandomSeed() const { return uint32_t(_randomSeed); }
    void SetRandomSeed(uint32_t seed);

    // The colour a particle shows now.
    Color CurrentColor(const Particle& p) const;

    Bounds GetBounds() const override;
    void Collect(const ViewInfo& view, DrawList& out) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    QUORVEL_REFLECTED
    enum class State { Stopped, Playing, Paused };
    void EmitOne();
    // Refuses a setting that is not a finite number.
    bool Finite(float value, const char* setting) const;
    float Random01();
    void Finish();

    float _duration = 5.0f;
    bool _looping = true;
    bool _playOnAwake = true;
    float _startLifetime = 5.0f;
    float _startSpeed = 5.0f;
    float _startSize = 1.0f;
    Color _startColor = Color::White();
    float _gravityModifier = 0.0f;
    SimulationSpace _simulationSpace = SimulationSpace::Local;
    int _maxParticles = 1000;
    float _rateOverTime = 10.0f;
    std::vector<ParticleBurst> _bursts;
    ParticleShape _shape = ParticleShape::Cone;
    float _shapeAngle = 25.0f;
    float _shapeRadius = 0.0f;
    bool _useColorOverLifetime = false;
    Color _colorStart = Color::White(), _colorEnd = Color::White();
    StopAction _stopAction = StopAction::None;
    int _randomSeed = 1;

    std::vector<Particle> _particles;
    State _state = State::Stopped;
    bool _emitting = false;
    bool _finishPending = false;
    float _time = 0;
    float _emitCarry = 0;
    uint32_t _rng = 1;
};

} // namespace engine
