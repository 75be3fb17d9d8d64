/*
 * Runs the tweens of the current engine. A creator fills a state in the scheduler and returns a
 * handle that holds only its id; the chained setters look the state up by that id. Once a frame
 * Tick walks the active slots: Step advances the clock, Apply writes the eased value to the target
 * and reports it, and Complete runs the callback and releases the next tween in the chain. Ending
 * a tween only marks it done; its slot and id are freed at the end of Tick, so callbacks may
 * cancel or create tweens during the walk.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Engine.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
namespace {

// Decides what Begin captures and what Apply writes. The kinds from Move to Spin work through a
// transform, so their target must be a GameObject; Anchored and Alpha cast the target to their own
// UI type.
enum class Kind {
    Value,
    Vector,
    Move,
    MoveLocal,
    Spline,
    SplineLocal,
    Scale,
    ScaleXY,
    RotateZ,
    RotateLocal,
    RotateAround,
    Spin,
    Anchored, // a rectangle's anchored position
    Alpha     // a canvas group's opacity
};

// One tween's data, kept in a slot that later tweens reuse. The id tells whether the slot still
// holds the same tween, and the defaults here are what a reused slot is reset to.
struct State {
    int id = 0;
    Kind kind = Kind::Value;
    Ref<Object> target;
    // How many entries count depends on the kind: Value and Alpha use the first, Anchored and
    // ScaleXY the first two, and the spline and turning-by-degrees kinds none.
    float from[3] = {0, 0, 0}, to[3] = {0, 0, 0};
    Vector3 pivot, axis;
    // The whole turn, scaled by the eased ratio, so 720 makes two full turns.
    float degrees = 0;
    Quaternion startRotation = Quaternion::Identity();
    Vector3 startPosition;
    std::shared_ptr<const Spline> spline;
    float duration = 0, delay = 0;
    double elapsed = 0; // summed frame times; a play ends within a microsecond of its duration
    Ease ease = Ease::Linear;
    std::optional<AnimationCurve> curve;
    int plays = 1; // left to play, counting the one in progress; -1: for ever
    LoopType loop = LoopType::Restart;
    // `waiting` holds a chained tween back until its predecessor completes. `done` marks the tween
    // for removal, and `completed` tells a natural end from a cancelled or stopped one, which
    // takes its chain along.
    bool reversed = false, realTime = false, started = false, waiting = false, done = false,
         completed = false;
    std::function<void(float)> onUpdate;
    std::function<void(const Vector3&)> apply;
    std::function<void()> onComplete;
    // Id of the chained tween, not its slot, so a lookup fails cleanly once that tween has gone; 0
    // means none.
    int next = 0;
    uint64_t releasedFrame = 0; // a chained tween starts the frame after the one it waited for ends
};

// Live tween ids to their slots, by open addressing: sized by the most tweens alive at once,
// not by how many were ever made.
class IdTable {
public:
    static constexpr uint32_t NONE = 0xffffffffu;

    void Insert(int id, uint32_t slot) {
        // Keeps the table at most half full, so a probe meets an empty cell and ends. With 64
        // cells the 33rd entry makes it grow to 128; a table with no cells yet grows on its first
        // entry. The id must not be in the table already, which NextId ensures.
        if ((_count + 1) * 2 > _keys.size()) Grow();
        size_t i = Home(id);
        while (_keys[i] != 0)
            i = (i + 1) & _mask;
        _keys[i] = id;
        _slots[i] = slot;
        ++_count;
    }

    uint32_t Find(int id) const {
        // Covers the table before its first Grow, which has no cells to probe, and id 0, which
        // would match the empty marker.
        if (_keys.empty() || id <= 0) return NONE;
        for (size_t i = Home(id); _keys[i] != 0; i = (i + 1) & _mask)
            if (_keys[i] == id) return _slots[i];
        return NONE;
    }

    void Erase(int id) {
        if (_keys.empty() || id <= 0) return;
        size_t i = Home(id);
        while (_keys[i] != id) {
            if (_keys[i] == 0) return;
            i = (i + 1) & _mask;
        }
        // Shift later entries of the run back so that no lookup stops early at the hole.
        for (size_t j = (i + 1) & _mask; _keys[j] != 0; j = (j + 1) & _mask) {
            size_t home = Home(_keys[j]);
            // An entry stays if its home lies after the hole, up to its own cell, counting round
            // the end of the table. With a hole at 5, an entry in cell 7 whose home is 6 stays,
            // while one whose home is 5 moves into the hole. In 64 cells, with a hole at 62, an
            // entry in cell 1 whose home is 63 stays.
            bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
            if (stays) continue;
            _keys[i] = _keys[j];
            _slots[i] = _slots[j];
            // The moved entry leaves a new hole in its old cell, and the scan goes on from there.
            i = j;
        }
        _keys[i] = 0;
        --_count;
    }

    size_t Capacity() const { return _keys.size(); }

private:
    // The unsigned product wraps instead of overflowing. As the multiplier is odd and the size a
    // power of two, 64 consecutive ids get 64 different homes in a table of 64.
    size_t Home(int id) const { return (static_cast<uint32_t>(id) * 2654435761u) & _mask; }

    void Grow() {
        std::vector<int> keys = std::move(_keys);
        std::vector<uint32_t> slots = std::move(_slots);
        // Sizes run 64, 128, 256 and so on; the mask in Home relies on a power of two.
        size_t size = std::max<size_t>(64, keys.size() * 2);
        _keys.assign(size, 0);
        _slots.assign(size, NONE);
        _mask = size - 1;
        // Insert counts the entries again as they go in. They must be reinserted, not copied,
        // because their homes depend on the new mask.
        _count = 0;
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i] != 0) Insert(keys[i], slots[i]);
    }

    std::vector<int> _keys; // 0: empty (ids start at 1)
    std::vector<uint32_t> _slots;
    size_t _mask = 0;
    size_t _count = 0;
};

// A play ends within a microsecond of its duration (summed frame times fall a hair short); plays
// no longer than that are instant.
constexpr double PLAY_SLACK = 1e-6;

// One per engine: tweens made under one engine never tick under the next.
class Scheduler {
public:
    static Scheduler& Get();

    Scheduler() { _active.reserve(256); }

    // Returns the new state for the creator to fill before the first tick. The tween is already
    // active at this point, so values have to be checked before calling this, not after.
    State& Make(Object& target, Kind kind, float seconds) {
        uint32_t slot;
        if (_free.empty()) {
            slot = static_cast<uint32_t>(_states.size());
            _states.emplace_back();
        } else {
            slot = _free.back();
            _free.pop_back();
            // Wipes the last user's flags, chain link and start values, which would otherwise leak
            // into the new tween.
            _states[slot] = State();
        }
        State& s = _states[slot];
        s.id = NextId();
        s.kind = kind;
        s.target = Ref<Object>(&target);
        if (!std::isfinite(seconds)) {
            Log::Error("A tween's duration must be a finite number of seconds; it plays at once.", &target);
            seconds = 0;
        }
        s.duration = seconds < 0 ? 0 : seconds;
        _ids.Insert(s.id, slot);
        _active.push_back(slot);
        return s;
    }

    State* Find(int id) {
        uint32_t slot = _ids.Find(id);
        if (slot == IdTable::NONE) return nullptr;
        State& s = _states[slot];
        // A finished or cancelled tween keeps its id in the table until the end of Tick, but from
        // the mark on it reads as gone.
        return s.id == id && !s.done ? &s : nullptr;
    }

    // Marks the matching tweens and returns how many were newly marked. Nothing is removed from
    // the active list here, because a callback may call this while Tick is walking it.
    int Cancel(const std::function<bool(State&)>& match) {
        int n = 0;
        for (uint32_t slot : _active) {
            State& s = _states[slot];
            if (!s.done && match(s)) {
                s.done = true;
                ++n;
            }
        }
        return n;
    }

    // Tweens still in their delay or waiting in a chain count too.
    int Count() {
        int n = 0;
        for (uint32_t slot : _active)
            n += _states[slot].done ? 0 : 1;
        return n;
    }

    template <typename F> bool Any(F&& match) {
        for (uint32_t slot : _active)
            if (!_states[slot].done && match(_states[slot])) return true;
        return false;
    }

private:
    // Ids wrap after two billion tweens; one still alive from the last round is skipped.
    int NextId() {
        do {
            // After the largest id comes 1: 0 stays unused because it marks an empty cell and a
            // missing chain link.
            if (_nextId == INT32_MAX) _nextId = 0;
            ++_nextId;
        } while (_ids.Find(_nextId) != IdTable::NONE);
        return _nextId;
    }

    // Works in three passes whose order matters: step the tweens, spread cancellation down the
    // chains, then free what is done. The middle pass looks tweens up by id, so it has to come
    // before the ids are erased.
    void Tick() {
        const float scaled = Time::DeltaTime();
        const float real = Time::UnscaledDeltaTime();
        // Tweens made by callbacks during the walk start ticking next frame.
        const size_t count = _active.size();
        for (size_t i = 0; i < count; ++i) {
            uint32_t slot = _active[i];
            const State& s = _states[slot];
            // `done` catches a tween cancelled by a callback earlier in this walk. The frame test
            // holds back a chained tween released in this same walk, so it starts next frame
            // whether it stands before or after its predecessor in the list.
            if (s.done || s.waiting || s.releasedFrame == Time::FrameCount()) continue;
            Step(slot, _states[slot].realTime ? real : scaled);
        }
        // A chain ends with a cancelled or stopped tween: everything that waits down the chain goes
        // too, however the chain was ordered when made. Each tween is marked once, so this is linear.
        for (uint32_t slot : _active)
            if (_states[slot].done && !_states[slot].completed)
                for (State* n = Find(_states[slot].next); n; n = Find(n->next))
                    n->done = true;
        // Drop finished tweens; keep the order of the rest.
        size_t out = 0;
        // Compacts in place: active slots 3, 5, 7 with 5 done become 3, 7, and slot 5 joins the
        // free list.
        for (uint32_t slot : _active) {
            if (_states[slot].done) {
                _ids.Erase(_states[slot].id);
                // Clears the callbacks now, so what they captured is released at once and not when
                // the slot is next used.
                _states[slot].onUpdate = nullptr;
                _states[slot].apply = nullptr;
                _states[slot].onComplete = nullptr;
                _states[slot].spline.reset();
                _free.push_back(slot);
                continue;
            }
            _active[out++] = slot;
        }
        _active.resize(out);
    }

    static float Eased(const State& s, float t) {
        // A curve wins over the easing type for as long as one is set.
        return s.curve ? s.curve->Evaluate(t) : Evaluate(s.ease, t);
    }

    // Captures where a property tween starts from.
    static void Begin(State& s, Transform& t) {
        // Runs on the first step after the delay, not at creation, so a chained move starts from
        // where the one before it left the object. The spline kinds need nothing, since the path
        // gives their positions outright.
        switch (s.kind) {
        case Kind::Move:
            Set(s.from, t.Position());
            break;
        case Kind::MoveLocal:
            Set(s.from, t.LocalPosition());
            break;
        case Kind::Scale:
        case Kind::ScaleXY:
            Set(s.from, t.LocalScale());
            break;
        case Kind::RotateLocal:
            // The three angles are blended separately as plain numbers: from a captured 350 to 10
            // the object turns back through 340 degrees, not forward through 20.
            Set(s.from, t.LocalEulerAngles());
            break;
        case Kind::RotateZ:
            s.startRotation = t.LocalRotation();
            break;
        case Kind::RotateAround:
            s.startRotation = t.Rotation();
            s.startPosition = t.Position();
            break;
        case Kind::Spin:
            s.startRotation = t.Rotation();
            break;
        default:
            break;
        }
    }

    static void Set(float* v, const Vector3& value) {
        v[0] = value.x;
        v[1] = value.y;
        v[2] = value.z;
    }
    static Vector3 Lerp(const State& s, float e) {
        // The ratio is not clamped, so easings that overshoot carry through: from 10 to 20 at 1.1
        // gives 21.
        return Vector3(s.from[0] + (s.to[0] - s.from[0]) * e, s.from[1] + (s.to[1] - s.from[1]) * e,
                       s.from[2] + (s.to[2] - s.from[2]) * e);
    }

    // A callback may make tweens or replace its own callback while it runs: it is moved out of
    // the state for the call (no copy, no allocation) and put back unless it was replaced.
    template <typename F, typename... A> void Call(uint32_t slot, F State::*member, A&&... args) {
        State& s = _states[slot];
        // The id is kept to recognise the tween after the call; the state is then looked up again
        // by slot.
        const int id = s.id;
        F f = std::move(s.*member);
        s.*member = nullptr;
        f(std::forward<A>(args)...);
        State& after = _states[slot];
        // A member that is set again by now was replaced during the call, and the replacement is
        // kept.
        if (after.id == id && !(after.*member)) after.*member = std::move(f);
    }

    // Writes the value for an eased ratio `e` to the target, then reports it through onUpdate, so
    // that callback sees the target already moved.
    void Apply(uint32_t slot, Object* target, float e) {
        State& s = _states[slot];
        Transform* t = nullptr;
        if (auto* go = dynamic_cast<GameObject*>(target)) t = &go->transform();
        switch (s.kind) {
        // Nothing to write: the value goes out through onUpdate below.
        case Kind::Value:
            break;
        case Kind::Vector:
            if (s.apply) Call(slot, &State::apply, Lerp(s, e));
            break;
        case Kind::Move:
            t->SetPosition(Lerp(s, e));
            break;
        case Kind::MoveLocal:
            t->SetLocalPosition(Lerp(s, e));
            break;
        case Kind::Spline:
            // Point clamps its ratio, so an overshooting easing stops at the ends of the path.
            t->SetPosition(s.spline->Point(e));
            break;
        case Kind::SplineLocal:
            t->SetLocalPosition(s.spline->Point(e));
            break;
        case Kind::Scale:
            t->SetLocalScale(Lerp(s, e));
            break;
        case Kind::ScaleXY: {
            Vector3 v = Lerp(s, e);
            // Reads z from the object each time, so other code may change it while x and y are
            // tweened.
            t->SetLocalScale(Vector3(v.x, v.y, t->LocalScale().z));
            break;
        }
        case Kind::RotateZ:
            // Multiplied on the right, the turn is about the object's own forward axis. It is
            // taken from the captured start, not from the last frame, so rounding does not build
            // up.
            t->SetLocalRotation(s.startRotation * Quaternion::AngleAxis(s.degrees * e, Vector3::Forward()));
            break;
        case Kind::RotateLocal:
            t->SetLocalRotation(Quaternion::Euler(Lerp(s, e)));
            break;
        case Kind::Spin:
            // Multiplied on the left, unlike RotateZ, so the axis is fixed in world space.
            t->SetRotation(Quaternion::AngleAxis(s.degrees * e, s.axis) * s.startRotation);
            break;
        case Kind::Anchored: {
            Vector3 v = Lerp(s, e);
            static_cast<ui::RectTransform*>(target)->SetAnchoredPosition(Vector2(v.x, v.y));
            break;
        }
        case Kind::Alpha:
            static_cast<ui::CanvasGroup*>(target)->SetAlpha(Lerp(s, e).x);
            break;
        case Kind::RotateAround: {
            Quaternion q = Quaternion::AngleAxis(s.degrees * e, s.axis);
            // The offset from the pivot and the rotation turn together, so the same side keeps
            // facing the pivot. With the pivot at x = 2 and a start at x = 5, half a turn about
            // the y axis ends at x = -1.
            t->SetPositionAndRotation(s.pivot + q * (s.startPosition - s.pivot), q * s.startRotation);
            break;
        }
        }
        State& now = _states[slot];
        // From 10 to 20 at half way a Value tween reports 15, while the other kinds report 0.5.
        float reported = now.kind == Kind::Value ? now.from[0] + (now.to[0] - now.from[0]) * e : e;
        if (now.onUpdate) Call(slot, &State::onUpdate, reported);
    }

    // Callbacks may make tweens (moving _states): re-read the state by slot after each of them.
    void Step(uint32_t slot, float dt) {
        State* s = &_states[slot];
        Object* target = s->target.Get();
        if (!target) {
            s->done = true; // the target was destroyed: stop quietly
            return;
        }
        if (s->delay > 0) {
            s->delay -= dt;
            if (s->delay > 0) return;
            // Time left over after the delay goes into the first play: a delay of 0.1 and a step
            // of 0.25 leave 0.15.
            dt = -s->delay;
            s->delay = 0;
        }
        if (!s->started) {
            // Set once, so the start is captured a single time and later loops replay from it.
            s->started = true;
            if (auto* go = dynamic_cast<GameObject*>(target)) Begin(*s, go->transform());
            if (auto* rect = dynamic_cast<ui::RectTransform*>(target)) {
                Vector2 at = rect->AnchoredPosition();
                Set(s->from, Vector3(at.x, at.y, 0));
            }
            if (auto* group = dynamic_cast<ui::CanvasGroup*>(target)) s->from[0] = group->Alpha();
        }
        s->elapsed += dt;
        // Whole plays that this step finished, counted at once (a play may be far shorter than a
        // frame); the last one completes the tween on its end value.
        double whole = 0;
        // With a duration of 0.1 and 0.35 elapsed, three plays are over. The slack also counts a
        // play whose sum stopped just short of 0.1.
        if (s->duration > PLAY_SLACK)
            whole = std::floor((s->elapsed + PLAY_SLACK) / s->duration);
        else
            whole = 1; // an instant tween plays once a frame
        if (whole >= 1) {
            // The last play is among those finished, so the tween ends here and the time beyond it
            // is dropped. An endless tween has -1 and does not get in.
            if (s->plays > 0 && whole >= s->plays) {
                // Works out the direction of the final play: with two ping-pong plays left, one
                // flip remains, so a tween now going forward ends back at its start; with three
                // left it ends at the far value.
                if (s->loop == LoopType::PingPong && (s->plays - 1) % 2 == 1) s->reversed = !s->reversed;
                int id = s->id;
                Apply(slot, target, Eased(*s, s->reversed ? 0.0f : 1.0f));
                s = &_states[slot];
                // The update callback may have cancelled the tween on its last frame; then neither
                // onComplete nor the chained tween runs.
                if (s->id == id && !s->done) Complete(slot);
                return;
            }
            // Here the count is below the plays left, so at least one remains after this.
            if (s->plays > 0) s->plays -= static_cast<int>(whole);
            // Carries the remainder into the next play: 0.35 less three plays of 0.1 leaves 0.05.
            // The lower bound catches a play that ended by the slack, where the remainder is
            // slightly negative.
            s->elapsed = s->duration > PLAY_SLACK ? std::max(0.0, s->elapsed - whole * s->duration) : 0.0;
            // An even number of finished plays cancels out; only an odd one changes direction.
            if (s->loop == LoopType::PingPong && std::fmod(whole, 2.0) == 1.0) s->reversed = !s->reversed;
        }
        float t =
            s->duration > PLAY_SLACK ? static_cast<float>(std::min(1.0, s->elapsed / s->duration)) : 1.0f;
        // On the way back the progress is mirrored before the easing, so the path retraces the way
        // out: a quarter into the return is eased as 0.75.
        Apply(slot, target, Eased(*s, s->reversed ? 1.0f - t : t));
    }

    void Complete(uint32_t slot) {
        State& s = _states[slot];
        // Marked before the callback runs, so inside it the tween's own handle already reads as
        // not running.
        s.done = true;
        s.completed = true;
        int next = s.next;
        std::function<void()> onComplete = std::move(s.onComplete);
        if (onComplete) {
            // An exception is logged and goes no further, so the chained tween is still released
            // and the other tweens still get their step this frame.
            try {
                onComplete();
            } catch (const std::exception& e) {
                Log::Error(std::string("Exception in a tween's completion: ") + e.what());
            }
        }
        // Finds nothing when there is no chained tween or when it was cancelled meanwhile, even by
        // the callback just run.
        if (State* n = Find(next)) {
            n->waiting = false;
            n->releasedFrame = Time::FrameCount();
        }
    }

    // A deque: making a tween from a callback never moves the state whose callback runs.
    std::deque<State> _states;
    // Slots in order of creation, which is also the order they are stepped in; a reused slot goes
    // to the end.
    std::vector<uint32_t> _active;
    std::vector<uint32_t> _free;
    IdTable _ids;
    int _nextId = 0;
};

// Members are destroyed in reverse order, so the subscription goes before the scheduler its
// callback points to.
struct TweenRun {
    std::unique_ptr<Scheduler> scheduler;
    Subscription tick;
};
EngineLocal<TweenRun> g_tweens;

Scheduler& Scheduler::Get() {
    TweenRun& run = g_tweens.Get();
    // Made and subscribed on first use, so a current engine is needed by then. The callback keeps
    // a raw pointer, which stays good because the scheduler lives on the heap and is not replaced
    // here.
    if (!run.scheduler) {
        run.scheduler = std::make_unique<Scheduler>();
        run.tick = Engine::Current().onSystemsUpdate.Subscribe([s = run.scheduler.get()] { s->Tick(); });
    }
    return *run.scheduler;
}

// Gives a component's game object, and returns other objects and null as they are.
Object* OwnerObject(Object* o) {
    if (auto* c = dynamic_cast<Component*>(o)) return &c->gameObject();
    return o;
}

Tween Made(State& s) {
    return Tween(s.id);
}

// End values that are not finite would carry their target off to NaN: no tween is made, and the
// handle reads as not running.
bool Finite(Object& target, std::initializer_list<float> values) {
    for (float v : values)
        if (!std::isfinite(v)) {
            Log::Error("A tween's values must be finite numbers; no tween was made.", &target);
            return false;
        }
    return true;
}

} // namespace

// --- Tween handle ------------------------------------------------------------------------------

bool Tween::IsRunning() const {
    // The engine is tested first because Scheduler::Get would subscribe to one. A tween that is
    // delayed or waiting in a chain counts as running.
    return Engine::Exists() && Scheduler::Get().Find(_id) != nullptr;
}

// Must be the last statement of a setter, as it returns on both paths. The statement passed in
// sees the found state as `s` and must have no comma outside parentheses, which would split it
// into two macro arguments.
#define QUORVEL_TWEEN_SET(stmt)                                                                              \
    if (!Engine::Exists()) return *this;                                                                     \
    if (State* s = Scheduler::Get().Find(_id)) {                                                             \
        stmt;                                                                                                \
    }                                                                                                        \
    return *this

Tween& Tween::SetEase(Ease ease) {
    // The curve has to go, because Eased would prefer it over the new type.
    QUORVEL_TWEEN_SET(s->ease = ease; s->curve.reset());
}
Tween& Tween::SetEase(const AnimationCurve& curve) {
    QUORVEL_TWEEN_SET(s->curve = curve);
}
Tween& Tween::SetDelay(float seconds) {
    if (!std::isfinite(seconds)) {
        Log::Error("A tween's delay must be a finite number of seconds.");
        return *this;
    }
    // Step looks at the delay before anything else, so a delay set on a tween already under way
    // holds it where it is for that long.
    QUORVEL_TWEEN_SET(s->delay = seconds < 0 ? 0 : seconds);
}
Tween& Tween::SetLoops(int plays, LoopType type) {
    // Zero counts as endless too. On a tween under way the number includes the play in progress.
    QUORVEL_TWEEN_SET(s->plays = plays <= 0 ? -1 : plays; s->loop = type);
}
Tween& Tween::SetRealTime(bool realTime) {
    QUORVEL_TWEEN_SET(s->realTime = realTime);
}
Tween& Tween::SetOnUpdate(std::function<void(float)> onUpdate) {
    // From inside the update callback this takes effect from the next report on, since Call keeps
    // the replacement.
    QUORVEL_TWEEN_SET(s->onUpdate = std::move(onUpdate));
}
Tween& Tween::SetOnComplete(std::function<void()> onComplete) {
    QUORVEL_TWEEN_SET(s->onComplete = std::move(onComplete));
}
#undef QUORVEL_TWEEN_SET

Tween Tween::Then(Tween next) {
    if (!Engine::Exists()) return next;
    Scheduler& scheduler = Scheduler::Get();
    State* self = scheduler.Find(_id);
    State* n = scheduler.Find(next.Id());
    // If this tween has already ended or been cancelled, `next` is not held back and runs on its
    // own. Returning `next` lets a.Then(b).Then(c) chain in order.
    if (self && n) {
        n->waiting = true;
        self->next = next.Id();
    }
    return next;
}

void Tween::Cancel() {
    if (Engine::Exists()) Tweens::Cancel(_id);
}

// --- Creation ----------------------------------------------------------------------------------

Tween Tweens::Value(Object& target, float from, float to, float seconds,
                    std::function<void(float)> onUpdate) {
    // Checked before Make, so a refused tween leaves no trace in the scheduler; the empty handle
    // has id 0, which no tween carries.
    if (!Finite(target, {from, to})) return Tween();
    State& s = Scheduler::Get().Make(target, Kind::Value, seconds);
    s.from[0] = from;
    s.to[0] = to;
    s.onUpdate = std::move(onUpdate);
    return Made(s);
}

Tween Tweens::Vector(Object& target, const Vector3& from, const Vector3& to, float seconds,
                     std::function<void(const Vector3&)> apply) {
    if (!Finite(target, {from.x, from.y, from.z, to.x, to.y, to.z})) return Tween();
    State& s = Scheduler::Get().Make(target, Kind::Vector, seconds);
    s.from[0] = from.x, s.from[1] = from.y, s.from[2] = from.z;
    s.to[0] = to.x, s.to[1] = to.y, s.to[2] = to.z;
    s.apply = std::move(apply);
    return Made(s);
}

namespace {
// Shared by the kinds that run to an end value: only the end is stored, and Begin reads the start
// from the object on the first step.
Tween MakeTo(GameObject& target, Kind kind, const Vector3& to, float seconds) {
    if (!Finite(target, {to.x, to.y, to.z})) return Tween();
    State& s = Scheduler::Get().Make(target, kind, seconds);
    s.to[0] = to.x, s.to[1] = to.y, s.to[2] = to.z;
    return Made(s);
}
} // namespace

Tween Tweens::Move(GameObject& target, const Vector3& to, float seconds) {
    return MakeTo(target, Kind::Move, to, seconds);
}
Tween Tweens::MoveLocal(GameObject& target, const Vector3& to, float seconds) {
    return MakeTo(target, Kind::MoveLocal, to, seconds);
}
Tween Tweens::Scale(GameObject& target, const Vector3& to, float seconds) {
    return MakeTo(target, Kind::Scale, to, seconds);
}
Tween Tweens::ScaleXY(GameObject& target, const Vector2& to, float seconds) {
    // The 0 only fills the third place; Apply keeps the object's own z.
    return MakeTo(target, Kind::ScaleXY, Vector3(to.x, to.y, 0), seconds);
}
Tween Tweens::RotateLocal(GameObject& target, const Vector3& euler, float seconds) {
    return MakeTo(target, Kind::RotateLocal, euler, seconds);
}

Tween Tweens::MoveSpline(GameObject& target, const Spline& path, float seconds, bool local) {
    State& s = Scheduler::Get().Make(target, local ? Kind::SplineLocal : Kind::Spline, seconds);
    // The tween holds its own copy, so the caller's spline may change or go away meanwhile.
    s.spline = std::make_shared<const Spline>(path);
    return Made(s);
}

Tween Tweens::RotateZ(GameObject& target, float degrees, float seconds) {
    if (!Finite(target, {degrees})) return Tween();
    State& s = Scheduler::Get().Make(target, Kind::RotateZ, seconds);
    // A turn relative to the rotation at the first step, not an angle to arrive at.
    s.degrees = degrees;
    return Made(s);
}

Tween Tweens::RotateAround(GameObject& target, const Vector3& point, const Vector3& axis, float degrees,
                           float seconds) {
    if (!Finite(target, {point.x, point.y, point.z, axis.x, axis.y, axis.z, degrees})) return Tween();
    State& s = Scheduler::Get().Make(target, Kind::RotateAround, seconds);
    // Taken by value here, so the centre stays put even if what it was read from moves later.
    s.pivot = point;
    s.axis = axis;
    s.degrees = degrees;
    return Made(s);
}

Tween Tweens::Spin(GameObject& target, const Vector3& axis, float degrees, float seconds) {
    if (!Finite(target, {axis.x, axis.y, axis.z, degrees})) return Tween();
    State& s = Scheduler::Get().Make(target, Kind::Spin, seconds);
    s.axis = axis; // a zero axis turns nothing
    s.degrees = degrees;
    return Made(s);
}

Tween Tweens::MoveAnchored(ui::RectTransform& target, const Vector2& to, float seconds) {
    if (!Finite(target, {to.x, to.y})) return Tween();
    State& s = Scheduler::Get().Make(target, Kind::Anchored, seconds);
    // The third place stays 0 and is ignored, as Apply passes on only x and y.
    s.to[0] = to.x, s.to[1] = to.y;
    return Made(s);
}

Tween Tweens::Alpha(ui::CanvasGroup& target, float to, float seconds) {
    if (!Finite(target, {to})) return Tween();
    State& s = Scheduler::Get().Make(target, Kind::Alpha, seconds);
    s.to[0] = to;
    return Made(s);
}

// --- Queries and cancelling ------------------------------------------------------------------

bool Tweens::Cancel(int id) {
    if (State* s = Scheduler::Get().Find(id)) {
        // The completion callback is not run. Tweens chained behind this one are marked at the
        // next Tick, so until then they still read as running.
        s->done = true;
        return true;
    }
    return false;
}

// A component stands for its game object: cancelling either cancels the tweens of both.
int Tweens::Cancel(Object& target) {
    Object* owner = OwnerObject(&target);
    return Scheduler::Get().Cancel([&](State& s) {
        Object* t = s.target.Get();
        // Tweens whose target was destroyed do not match; their next step stops them. The count
        // covers only tweens on this object, not those chained behind them on others.
        return t && OwnerObject(t) == owner;
    });
}

bool Tweens::IsTweening(const Object& target) {
    // OwnerObject takes a mutable pointer; the object is only compared, not changed.
    Object* owner = OwnerObject(const_cast<Object*>(&target));
    return Scheduler::Get().Any([&](State& s) {
        Object* t = s.target.Get();
        return t && OwnerObject(t) == owner;
    });
}

bool Tweens::IsRunning(int id) {
    return Scheduler::Get().Find(id) != nullptr;
}
int Tweens::Count() {
    return Scheduler::Get().Count();
}

} // namespace engine
