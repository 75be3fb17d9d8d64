// Plays an AnimatorController on a humanoid skeleton: one current state whose clip advances
// each frame (or each physics step in AnimatePhysics mode), cross-fades between states,
// parameters that code sets, transitions on triggers and on a clip's end, and animation events
// that call registered methods on the components of this object. The pose goes onto the nodes
// of the skeleton's BoneMap. An animator without a controller only answers bone lookups (the
// physical skeleton's animator is such a one).
#pragma once

#include "engine/animation/HumanBodyBones.h"
#include "engine/animation/HumanPose.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimatorController;
class BoneMap;
class Transform;
struct AnimationEvent;

// Normal: evaluated in Update with the frame's delta; AnimatePhysics: in FixedUpdate with the
// fixed delta, for characters whose physics follows the pose every step.
enum class AnimatorUpdateMode { Normal = 0, AnimatePhysics = 1 };

class Animator : public Behaviour {
    QUORVEL_REFLECTED
public:
    Animator() = default;

    AnimatorController* Controller() const;
    // Starts over: the default state from its start, every parameter at its default.
    void SetController(AnimatorController* controller);
    // `_boneMap`, else the BoneMap on this object; null when there is neither.
    BoneMap* Bones() const;
    void SetBones(BoneMap* map);
    // The node of `bone` in this animator's skeleton, or null.
    Transform* GetBoneTransform(HumanBodyBones bone) const;

    AnimatorUpdateMode UpdateMode() const { return _updateMode; }
    void SetUpdateMode(AnimatorUpdateMode mode) { _updateMode = mode; }
    // Multiplies every state's speed; 1 by default.
    float Speed() const { return _speed; }
    // A speed that is not a finite number is logged and changes nothing.
    void SetSpeed(float speed);

    // Switches to the state at once, `normalizedTime` (0..1 of its clip) in. An unknown state, or
    // a time that is not a finite number, is logged and changes nothing.
    void Play(std::string_view state, float normalizedTime = 0.0f);
    // Blends from the current pose into the state over `duration` seconds; 0 is Play.
    void CrossFade(std::string_view state, float duration, float normalizedTime = 0.0f);
    bool HasState(std::string_view state) const;

    // Parameters; a name the controller lacks, or of another type, is logged and changes nothing
    // (getters then answer 0 / false), and so is a float that is not a finite number.
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // A trigger stays set until a transition takes it (once) or it is reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // A parameter's id: a hash of its name, the same for the same name in every run, so code can
    // compute it once instead of comparing names on every call.
    static int StringToHash(std::string_view name);
    // The same parameters by id; an id no parameter of the controller has is logged.
    void SetFloat(int id, float value);
    float GetFloat(int id) const;
    void SetInteger(int id, int value);
    int GetInteger(int id) const;
    void SetBool(int id, bool value);
    bool GetBool(int id) const;
    void SetTrigger(int id);
    void ResetTrigger(int id);
    bool IsTriggerSet(int id) const;

    // "" before the controller has any state.
    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view state) const { return CurrentStateName() == state; }
    // Seconds into the current state's clip, unwrapped (a loop keeps counting), speed applied.
    double StateTime() const { return _time; }
    // StateTime over the clip's length (past 1 once a loop has wrapped); 0 without a clip.
    float NormalizedTime() const;
    bool IsInTransition() const { return _previous >= 0; }

    // Advances by `deltaTime` seconds and writes the pose: what Update or FixedUpdate does.
    void Evaluate(float deltaTime);
    // Parameters back to their defaults and the default state from its start.
    void Rebind();

protected:
    void Update() override;
    void FixedUpdate() override;

private:
    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct Transition {
        int from, to, trigger;
        bool atEnd;
        float duration;
    };

    // Binds to the controller on first use, starts over when the controller was swapped or is
    // gone, and takes in what was added to it since (parameters at their defaults).
    void EnsureBound() const;
    void BindTransitions(const AnimatorController& c) const;
    void Enter(int state, float normalizedTime) const;
    float StateLength(int state) const;
    double StateSpeed(int state) const;
    Value* Parameter(std::string_view name, int type, const char* what) const;
    Value* Parameter(int id, int type, const char* what) const;
    // The value at `index` if it is of `type`; else logs about `label` (built only then).
    template <class Label> Value* Checked(int index, int type, const char* what, Label label) const;
    bool TakeTransition();
    // False when a handler destroyed this animator: nothing of it may be touched after.
    bool FireEvents(int state, double before, double after);
    bool Dispatch(const AnimationEvent& e);
    void WritePose();

    Ref<AnimatorController> _controller;
    Ref<BoneMap> _boneMap;
    AnimatorUpdateMode _updateMode = AnimatorUpdateMode::Normal;

    float _speed = 1.0f;
    // Runtime state, made on first use (a const lookup may be the first).
    mutable bool _bound = false;
    mutable Ref<AnimatorController> _boundTo;
    mutable uint64_t _boundRevision = 0;
    mutable std::vector<Value> _values;
    mutable std::vector<Transition> _transitions;
    mutable int _current = -1;
    mutable double _time = 0.0;
    mutable int _previous = -1; // the state faded out of, while a cross-fade runs
    mutable double _previousTime = 0.0;
    mutable float _fadeDuration = 0.0f;
    mutable float _fadeElapsed = 0.0f;
    mutable uint64_t _entries = 0; // counts state entries, so an event handler's Play is noticed
    HumanPose _pose;
    HumanPose _fadePose;
};

} // namespace engine
