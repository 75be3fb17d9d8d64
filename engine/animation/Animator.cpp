/*
 * Advances the controller's current state by a time step, calls the animation events passed on the
 * way, takes at most one of the controller's transitions and writes the pose to the bone map, in
 * that order. Evaluation, state changes and parameter access first go through EnsureBound, which
 * turns names into indexes and keeps `_values` parallel to the controller's parameter list.
 * `_entries` goes up on each state entry and controller change; the evaluation compares it after
 * calling handlers to learn whether the state it was working on still plays. A handler may also
 * destroy the animator, which Dispatch and FireEvents report by returning false.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/BoneMap.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// CurrentStateName returns a reference, so its answer for "no state" needs a string that outlives
// the call.
const std::string NO_STATE;
constexpr int ANY_TYPE = -1;
// Frame deltas summed in floats fall a hair short of round times: a 1 s clip stepped 100 times by
// 0.01 s has ended, and so has a 0.5 s fade after 50 steps.
constexpr double END_SLACK = 1e-5;
constexpr long MAX_EVENT_REPEATS = 8;
} // namespace

AnimatorController* Animator::Controller() const {
    return _controller.Get();
}

void Animator::SetController(AnimatorController* controller) {
    _controller = controller;
    // Forces a full start even when the same controller is set again. The work itself waits for
    // the next EnsureBound.
    _bound = false;
    ++_entries; // an event handler that swaps the controller ends the evaluation it is called from
}

void Animator::SetSpeed(float speed) {
    if (!std::isfinite(speed)) {
        Log::Error("Animator speed must be a finite number.", this);
        return;
    }
    _speed = speed;
}

BoneMap* Animator::Bones() const {
    if (BoneMap* map = _boneMap.Get()) return map;
    return gameObject().GetComponent<BoneMap>();
}

void Animator::SetBones(BoneMap* map) {
    _boneMap = map;
}

Transform* Animator::GetBoneTransform(HumanBodyBones bone) const {
    BoneMap* map = Bones();
    return map ? map->GetBoneTransform(bone) : nullptr;
}

void Animator::Rebind() {
    // Without this EnsureBound would return early, since neither the controller nor its revision
    // has changed.
    _bound = false;
    EnsureBound();
}

// Has three outcomes: nothing to do, new content taken in while playback goes on, or a full start.
// It is const and works on mutable members because a getter may be the first call.
void Animator::EnsureBound() const {
    AnimatorController* c = _controller.Get();
    const bool same = _bound && _boundTo.Get() == c;
    // With no controller, a `_current` still at 0 or above means the one that was bound is gone,
    // so the state must be dropped.
    if (same && (c ? c->Revision() == _boundRevision : _current < 0)) return;
    if (same && c) {
        // Things were added to the controller while it played: keep the state and the values.
        const size_t states = c->States().size();
        // A `_current` of -1 turns into a huge size_t and fails this test. A controller that had
        // no states when bound therefore gets the full start below, which enters its default
        // state.
        if (size_t(_current) < states && (_previous < 0 || size_t(_previous) < states) &&
            _values.size() <= c->Parameters().size()) {
            // Parameters are appended to the controller, so old indexes still fit and only the
            // tail is missing: with 2 values and 3 parameters, just index 2 is added.
            for (size_t i = _values.size(); i < c->Parameters().size(); ++i) {
                const AnimatorParameter& p = c->Parameters()[i];
                _values.push_back(
                    {p.defaultFloat, p.defaultInt, p.type == AnimatorParameterType::Bool && p.defaultBool});
            }
            // Resolves the whole list again, because a transition skipped earlier may name a state
            // or trigger that has since been added.
            BindTransitions(*c);
            _boundRevision = c->Revision();
            return;
        }
    }
    _bound = true;
    _boundTo = c;
    _values.clear();
    _transitions.clear();
    _current = _previous = -1;
    _time = _previousTime = 0.0;
    // Raised even if no state is entered below, so a running event loop also notices that the
    // controller was cleared.
    ++_entries;
    if (!c) return;
    _boundRevision = c->Revision();
    // One value for each parameter, in the same order: an index from FindParameter is used
    // directly in `_values`. A trigger starts unset even if its `defaultBool` is true.
    for (const AnimatorParameter& p : c->Parameters())
        _values.push_back(
            {p.defaultFloat, p.defaultInt, p.type == AnimatorParameterType::Bool && p.defaultBool});
    BindTransitions(*c);
    int start = c->DefaultState();
    if (start >= 0) Enter(start, 0.0f);
}

// Resolves names once so that TakeTransition compares integers. A `from` of -1 stands for any
// state and a `trigger` of -1 for none; a name that is given but not found drops the transition
// instead of widening it to that meaning. List order is kept, and it decides which transition
// wins.
void Animator::BindTransitions(const AnimatorController& c) const {
    _transitions.clear();
    for (const AnimatorTransition& t : c.Transitions()) {
        int to = c.FindState(t.to);
        if (to < 0) continue;
        int from = t.from.empty() ? -1 : c.FindState(t.from);
        if (!t.from.empty() && from < 0) continue;
        int trigger = t.trigger.empty() ? -1 : c.FindParameter(t.trigger);
        if (!t.trigger.empty() && trigger < 0) continue;
        _transitions.push_back({from, to, trigger, t.atEnd, t.duration});
    }
}

void Animator::Enter(int state, float normalizedTime) const {
    _current = state;
    // The fraction becomes seconds: 0.5 into a 1.2 s clip gives 0.6. A state without a clip has
    // length 0 and starts at 0.
    _time = double(normalizedTime) * StateLength(state);
    ++_entries;
}

float Animator::StateLength(int state) const {
    AnimatorController* c = _controller.Get();
    if (!c || state < 0) return 0.0f;
    const AnimationClip* clip = c->States()[state].clip.Get();
    return clip ? clip->Length() : 0.0f;
}

// Multiplies the state's own speed, the animator's speed and, if the state names one, the value of
// a parameter. The caller must have bound the controller and pass a valid state index, as neither
// is checked here.
double Animator::StateSpeed(int state) const {
    const AnimatorState& s = _controller->States()[state];
    // In double: three large finite factors must not make an infinite speed.
    double speed = double(s.speed) * _speed;
    if (!s.speedParameter.empty()) {
        int p = _controller->FindParameter(s.speedParameter);
        if (p >= 0 && size_t(p) < _values.size()) speed *= _values[p].f;
    }
    // A speed of 0 holds the state still; an infinite or NaN one would spoil the time it is added
    // to.
    return std::isfinite(speed) ? speed : 0.0;
}

// --- States --------------------------------------------------------------------------------------

bool Animator::HasState(std::string_view state) const {
    AnimatorController* c = _controller.Get();
    return c && c->FindState(state) >= 0;
}

void Animator::Play(std::string_view state, float normalizedTime) {
    CrossFade(state, 0.0f, normalizedTime);
}

void Animator::CrossFade(std::string_view state, float duration, float normalizedTime) {
    // Binding comes first: on a fresh animator it enters the default state, which then serves as
    // the source of the fade.
    EnsureBound();
    AnimatorController* c = _controller.Get();
    int index = c ? c->FindState(state) : -1;
    if (index < 0) {
        Log::Error("Animator has no state '" + std::string(state) + "'.", this);
        return;
    }
    if (!std::isfinite(duration) || !std::isfinite(normalizedTime)) {
        Log::Error("Animator cannot enter '" + std::string(state) +
                       "' at a time that is not a finite number.",
                   this);
        return;
    }
    // A zero or negative duration, or no state to fade from, makes a hard cut and ends a fade
    // already running.
    if (duration > 0.0f && _current >= 0) {
        // Saved before Enter overwrites `_current` and `_time`. There is one source slot, so a
        // fade begun during another replaces the older source with the state that was current.
        _previous = _current;
        _previousTime = _time;
        _fadeDuration = duration;
        _fadeElapsed = 0.0f;
    } else {
        _previous = -1;
    }
    Enter(index, normalizedTime);
}

const std::string& Animator::CurrentStateName() const {
    EnsureBound();
    if (_current < 0) return NO_STATE;
    return _controller->States()[_current].name;
}

float Animator::NormalizedTime() const {
    EnsureBound();
    // StateLength answers 0 for state -1, so no state and no clip share the same fallback. A loop
    // 1.8 s into a 1.2 s clip gives 1.5.
    float length = StateLength(_current);
    return length > 0.0f ? static_cast<float>(_time / length) : 0.0f;
}

// --- Parameters ----------------------------------------------------------------------------------

int Animator::StringToHash(std::string_view name) {
    // FNV-1a: stable across runs and builds, unlike std::hash.
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        // The cast keeps bytes above 127 from being sign-extended where char is signed, which
        // would change the hash between platforms.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

// Shared end of both Parameter lookups. An index of -1 also covers a null controller, so `c` is
// dereferenced only after that case has returned.
template <class Label>
Animator::Value* Animator::Checked(int index, int type, const char* what, Label label) const {
    AnimatorController* c = _controller.Get();
    if (index < 0) {
        Log::Error("Parameter " + label() + " does not exist.", this);
        return nullptr;
    }
    if (type != ANY_TYPE && static_cast<int>(c->Parameters()[index].type) != type) {
        Log::Error("Parameter " + label() + " is not " + what + ".", this);
        return nullptr;
    }
    // Points into a vector that a later EnsureBound may grow or clear, so use it at once and do
    // not store it.
    return &_values[index];
}

Animator::Value* Animator::Parameter(std::string_view name, int type, const char* what) const {
    EnsureBound();
    AnimatorController* c = _controller.Get();
    return Checked(c ? c->FindParameter(name) : -1, type, what,
                   [&] { return "'" + std::string(name) + "'"; });
}

Animator::Value* Animator::Parameter(int id, int type, const char* what) const {
    EnsureBound();
    AnimatorController* c = _controller.Get();
    int index = -1;
    if (c) {
        // Hashes the names in order and stops at the first match; if two names share a hash, the
        // earlier parameter answers for that id.
        for (size_t i = 0; i < c->Parameters().size() && index < 0; ++i)
            if (StringToHash(c->Parameters()[i].name) == id) index = static_cast<int>(i);
    }
    return Checked(index, type, what, [&] { return "with id " + std::to_string(id); });
}

void Animator::SetFloat(int id, float value) {
    if (!std::isfinite(value)) {
        Log::Error("Parameter with id " + std::to_string(id) + " must be a finite number.", this);
        return;
    }
    if (Value* v = Parameter(id, static_cast<int>(AnimatorParameterType::Float), "a float")) v->f = value;
}
float Animator::GetFloat(int id) const {
    Value* v = Parameter(id, static_cast<int>(AnimatorParameterType::Float), "a float");
    return v ? v->f : 0.0f;
}
void Animator::SetInteger(int id, int value) {
    if (Value* v = Parameter(id, static_cast<int>(AnimatorParameterType::Int), "an int")) v->i = value;
}
int Animator::GetInteger(int id) const {
    Value* v = Parameter(id, static_cast<int>(AnimatorParameterType::Int), "an int");
    return v ? v->i : 0;
}
void Animator::SetBool(int id, bool value) {
    if (Value* v = Parameter(id, static_cast<int>(AnimatorParameterType::Bool), "a bool")) v->b = value;
}
bool Animator::GetBool(int id) const {
    Value* v = Parameter(id, static_cast<int>(AnimatorParameterType::Bool), "a bool");
    return v && v->b;
}
void Animator::SetTrigger(int id) {
    // Triggers share the `b` slot with bools. Setting one twice before a transition takes it
    // counts once.
    if (Value* v = Parameter(id, static_cast<int>(AnimatorParameterType::Trigger), "a trigger")) v->b = true;
}
void Animator::ResetTrigger(int id) {
    if (Value* v = Parameter(id, static_cast<int>(AnimatorParameterType::Trigger), "a trigger")) v->b = false;
}
bool Animator::IsTriggerSet(int id) const {
    Value* v = Parameter(id, static_cast<int>(AnimatorParameterType::Trigger), "a trigger");
    return v && v->b;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (!std::isfinite(value)) {
        Log::Error("Parameter '" + std::string(name) + "' must be a finite number.", this);
        return;
    }
    if (Value* v = Parameter(name, static_cast<int>(AnimatorParameterType::Float), "a float")) v->f = value;
}
float Animator::GetFloat(std::string_view name) const {
    Value* v = Parameter(name, static_cast<int>(AnimatorParameterType::Float), "a float");
    return v ? v->f : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (Value* v = Parameter(name, static_cast<int>(AnimatorParameterType::Int), "an int")) v->i = value;
}
int Animator::GetInteger(std::string_view name) const {
    Value* v = Parameter(name, static_cast<int>(AnimatorParameterType::Int), "an int");
    return v ? v->i : 0;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (Value* v = Parameter(name, static_cast<int>(AnimatorParameterType::Bool), "a bool")) v->b = value;
}
bool Animator::GetBool(std::string_view name) const {
    Value* v = Parameter(name, static_cast<int>(AnimatorParameterType::Bool), "a bool");
    return v && v->b;
}
void Animator::SetTrigger(std::string_view name) {
    if (Value* v = Parameter(name, static_cast<int>(AnimatorParameterType::Trigger), "a trigger"))
        v->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (Value* v = Parameter(name, static_cast<int>(AnimatorParameterType::Trigger), "a trigger"))
        v->b = false;
}
bool Animator::IsTriggerSet(std::string_view name) const {
    Value* v = Parameter(name, static_cast<int>(AnimatorParameterType::Trigger), "a trigger");
    return v && v->b;
}

// --- Evaluation ----------------------------------------------------------------------------------

void Animator::Update() {
    if (_updateMode == AnimatorUpdateMode::Normal) Evaluate(Time::DeltaTime());
}

void Animator::FixedUpdate() {
    if (_updateMode == AnimatorUpdateMode::AnimatePhysics) Evaluate(Time::FixedDeltaTime());
}

void Animator::Evaluate(float deltaTime) {
    EnsureBound();
    // A NaN delta is refused here because it would stay in the fade time for good.
    if (_current < 0 || !std::isfinite(deltaTime)) return;
    double before = _time;
    double after = _time + double(deltaTime) * StateSpeed(_current);
    // If the sum overflows, the state keeps its last good time.
    if (std::isfinite(after)) _time = after;
    if (_previous >= 0) {
        double previousAfter = _previousTime + double(deltaTime) * StateSpeed(_previous);
        if (std::isfinite(previousAfter)) _previousTime = previousAfter;
        // Fades run on the plain delta, not scaled by any state or animator speed: a 0.5 s fade
        // takes 0.5 s even at double speed.
        _fadeElapsed += deltaTime;
        if (_fadeElapsed + END_SLACK >= _fadeDuration) _previous = -1;
    }
    // Taken before the handlers run, so that a Play or CrossFade in one of them shows up as a
    // difference.
    uint64_t entries = _entries;
    if (!FireEvents(_current, before, _time)) return; // a handler destroyed this animator
    // A handler that switched states has said where the animator goes next.
    if (entries == _entries) TakeTransition();
    // Comes after the transition so that a new state is part of this frame's pose. A fade that has
    // just begun has weight 0, so the pose does not jump.
    WritePose();
}

bool Animator::TakeTransition() {
    for (const Transition& t : _transitions) {
        // A transition from any state skips the state it leads to, or it would restart that state
        // over and over. One with a named `from` may lead back to itself.
        if (t.from >= 0 ? t.from != _current : t.to == _current) continue;
        // Checked before the trigger, so a transition needing both leaves the trigger set until
        // the clip ends. `_time` does not wrap, so a looping state passes this from the end of its
        // first round on. A state without a clip has length 0 and counts as ended at once.
        if (t.atEnd && _time + END_SLACK < StateLength(_current)) continue;
        if (t.trigger >= 0 && !_values[t.trigger].b) continue;
        if (t.trigger >= 0) _values[t.trigger].b = false;
        // CrossFade may rebuild `_transitions` if a handler added to the controller, so `t` must
        // not be used after this call.
        CrossFade(_controller->States()[t.to].name, t.duration);
        return true;
    }
    return false;
}

bool Animator::FireEvents(int state, double before, double after) {
    // A paused or backward step fires no events.
    if (after <= before) return true;
    // Copied: a handler may add states to the controller or events to the clip.
    const bool loop = _controller->States()[state].loop;
    const Ref<AnimationClip> clipRef = _controller->States()[state].clip;
    const AnimationClip* clip = clipRef.Get();
    if (!clip || clip->Events().empty()) return true;
    const double length = clip->Length();
    uint64_t entries = _entries;
    // Clip and event count are read again each round, since a handler may destroy the clip or
    // clear its events.
    for (size_t i = 0; (clip = clipRef.Get()) && i < clip->Events().size(); ++i) {
        // A copy, because Dispatch hands out pointers to its fields while a handler may change the
        // event list.
        const AnimationEvent e = clip->Events()[i];
        long count = 0;
        if (loop && length > 0.0) {
            // Every loop k puts the event at e.time + k * length; count those in [before, after).
            // A frame through very many loops (a huge speed) calls each event a few times only.
            double first = std::ceil((before - e.time) / length);
            // Take length 1.2 and an event at 0.6. From 1.7 to 1.9, `first` is ceil(1.1 / 1.2) = 1
            // and `last` is ceil(1.3 / 1.2) - 1 = 1: one call. An event exactly at `after` is left
            // to the next step, whose `before` includes it.
            double last = std::ceil((after - e.time) / length) - 1.0;
            count = static_cast<long>(std::clamp(last - first + 1.0, 0.0, double(MAX_EVENT_REPEATS)));
        } else {
            // An event authored past the end is moved to the end. There the test is "reached the
            // end in this step", with slack, because an `atEnd` transition may leave the state in
            // this same evaluation and a half-open range would lose the event.
            double at = std::min(double(e.time), length);
            bool passed = at < length ? (before <= at && at < after)
                                      : (before + END_SLACK < length && after + END_SLACK >= length);
            count = passed ? 1 : 0;
        }
        for (long k = 0; k < count; ++k) {
            // This test must come first: reading `_entries` is allowed only while the animator
            // exists.
            if (!Dispatch(e)) return false;
            // The remaining events belong to a state that has been left, so they are dropped.
            if (entries != _entries) return true;
        }
    }
    return true;
}

bool Animator::Dispatch(const AnimationEvent& e) {
    bool received = false;
    // By index and re-read after every call: a handler may add components to this object, or
    // destroy it (the animator with it) at once.
    const Ref<Animator> self(this);
    const Ref<GameObject> owner(&gameObject());
    for (size_t i = 0;; ++i) {
        GameObject* go = owner.Get();
        // Checked before each component and also before the loop ends, so the code after the loop
        // may still use `this`.
        if (!self || !go) return false;
        if (i >= go->Components().size()) break;
        Component& target = *go->Components()[i];
        const TypeInfo* type = TypeRegistry::Of(target);
        const TypeInfo* declaring = nullptr;
        // A component without the method is passed over. `declaring` receives the type that owns
        // the method, and the object is handed to `invoke` through that type's `Self`.
        const MethodInfo* method = type ? type->FindMethod(e.functionName, &declaring) : nullptr;
        if (!method) continue;
        const void* arg = nullptr;
        // The method's own parameter kind selects which field of the event is sent; a method
        // without a parameter gets null.
        if (method->argument) {
            switch (method->argument->kind) {
            case FieldKind::Float:
                arg = &e.floatParameter;
                break;
            case FieldKind::Int:
                arg = &e.intParameter;
                break;
            case FieldKind::String:
                arg = &e.stringParameter;
                break;
            default:
                Log::Error("Animation event '" + e.functionName + "' cannot pass a " +
                               method->argument->name + ".",
                           this);
                continue;
            }
        }
        received = true;
        Engine::Current().Call(target, "animation event",
                               [&] { method->invoke(declaring->Self(target), arg); });
    }
    // Reached once all components were tried, so one receiver among them is enough to keep this
    // quiet.
    if (!received) Log::Error("Animation event '" + e.functionName + "' has no receiver.", this);
    return true;
}

void Animator::WritePose() {
    // An event handler may have swapped or cleared the controller.
    EnsureBound();
    BoneMap* map = Bones();
    AnimatorController* c = _controller.Get();
    if (!map || !c || _current < 0) return;
    const auto& states = c->States();
    // Sample leaves bones without a curve untouched, so starting from rest keeps the last frame's
    // rotations from lingering on them.
    _pose = map->RestPose();
    if (const AnimationClip* clip = states[_current].clip.Get())
        clip->Sample(_time, states[_current].loop, _pose);
    if (_previous >= 0 && _fadeDuration > 0.0f) {
        _fadePose = map->RestPose();
        if (const AnimationClip* clip = states[_previous].clip.Get())
            clip->Sample(_previousTime, states[_previous].loop, _fadePose);
        // The weight of the current state grows with the fade: 0.1 s into 0.4 s gives 0.25. The
        // clamp also covers a negative elapsed time, which a negative delta can produce.
        HumanPose::Blend(_fadePose, _pose, std::clamp(_fadeElapsed / _fadeDuration, 0.0f, 1.0f), _pose);
    }
    map->ApplyPose(_pose);
}

} // namespace engine

QUORVEL_ENUM(engine::AnimatorUpdateMode, {{"Normal", 0}, {"AnimatePhysics", 1}});

// Speed and playback state are not registered here; they start from their defaults in the class.
QUORVEL_TYPE_NAMED(engine::Animator, "Animator") {
    type.Base<engine::Behaviour>()
        .Field<&engine::Animator::_controller>("_controller")
        .Field<&engine::Animator::_boneMap>("_boneMap")
        .Field<&engine::Animator::_updateMode>("_updateMode");
}
