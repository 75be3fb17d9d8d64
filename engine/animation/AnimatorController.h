// What an animator plays: named states (a clip, a speed, an optional speed parameter, looping),
// the parameters code sets (floats, ints, bools, triggers) and the transitions between states,
// taken when their trigger is set and/or when the state's clip has played to its end. Shared
// by every character that uses it; each Animator keeps its own state and parameter values.
//
//     {"type": "AnimatorController", "fields": {"_defaultState": "Idle",
//       "_states": [{"name": "Idle", "clip": {"$asset": "characters/clips/Idle"}}, ...],
//       "_parameters": [{"name": "Hit", "type": "Trigger"}],
//       "_transitions": [{"from": "Idle", "to": "Flinch", "trigger": "Hit", "duration": 0.1},
//                        {"from": "Flinch", "to": "Idle", "atEnd": true}]}}
//
// A transition with an empty "from" leaves any state (except its own destination).
#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Reflection.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimationClip;

struct AnimatorState {
    std::string name;
    Ref<AnimationClip> clip; // none: the rest pose
    float speed = 1.0f;
    std::string speedParameter; // a float parameter multiplying the speed; empty for none
    bool loop = true;
};

enum class AnimatorParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorTransition {
    std::string from; // empty: any state
    std::string to;
    std::string trigger;    // empty: no trigger needed
    bool atEnd = false;     // wait until the clip has played once to its end
    float duration = 0.25f; // cross-fade, seconds
};

class AnimatorController : public Asset {
    QUORVEL_REFLECTED
public:
    AnimatorController() = default;

    const std::vector<AnimatorState>& States() const { return _states; }
    const std::vector<AnimatorParameter>& Parameters() const { return _parameters; }
    const std::vector<AnimatorTransition>& Transitions() const { return _transitions; }
    // Index into States(), or -1.
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
    // `_defaultState`, else the first state; -1 for a controller without states.
    int DefaultState() const;

    // For controllers made in code. Animators already playing the controller pick the additions
    // up on their next call.
    void AddState(AnimatorState state);
    void AddParameter(AnimatorParameter parameter);
    void AddTransition(AnimatorTransition transition);
    void SetDefaultState(std::string name) { _defaultState = std::move(name); }
    // Moves on with every change above, so animators know their bound copy is stale.
    uint64_t Revision() const { return _revision; }

    // Refuses a transition to or from an unknown state, a trigger that is not a trigger
    // parameter, or a speed parameter that is not a float: ContentError naming the entry.
    void OnAfterDeserialize() override;

private:
    std::string _defaultState;
    std::vector<AnimatorState> _states;
    std::vector<AnimatorParameter> _parameters;
    std::vector<AnimatorTransition> _transitions;
    uint64_t _revision = 0;
};

} // namespace engine
