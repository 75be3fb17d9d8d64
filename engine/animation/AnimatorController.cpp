/*
 * Holds the states, parameters and transitions that animators play, linked to each other by name.
 * Lookups turn a name into a list index, and each addition or load raises `_revision`, which a
 * bound Animator compares to learn that it must resolve names again. Loaded content has its names
 * checked in OnAfterDeserialize, while additions from code are stored unchecked and Animator skips
 * transitions it cannot resolve. The blocks at the end register the fields under their content
 * names.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/animation/AnimationClip.h"
#include "engine/assets/ContentError.h"

namespace engine {

// Returns the first match, so a later state with the same name cannot be reached by name; -1 means
// not found.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < _states.size(); ++i)
        if (_states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < _parameters.size(); ++i)
        if (_parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// Appending keeps existing indexes valid, which lets a playing Animator hold on to its current
// state.
void AnimatorController::AddState(AnimatorState state) {
    _states.push_back(std::move(state));
    ++_revision;
}

void AnimatorController::AddParameter(AnimatorParameter parameter) {
    _parameters.push_back(std::move(parameter));
    ++_revision;
}

// May be called before the states it names exist: the next addition raises the revision and the
// names are tried again.
void AnimatorController::AddTransition(AnimatorTransition transition) {
    _transitions.push_back(std::move(transition));
    ++_revision;
}

int AnimatorController::DefaultState() const {
    if (_states.empty()) return -1;
    int named = _defaultState.empty() ? -1 : FindState(_defaultState);
    // An unknown name falls back to the first state; -1 is returned only for an empty state list.
    return named >= 0 ? named : 0;
}

void AnimatorController::OnAfterDeserialize() {
    ++_revision;
    const std::string file = Path() + ".asset.json";
    // Throws, so the first problem ends the check. The location follows the content's structure,
    // such as "/fields/_transitions/2/to".
    auto fail = [&](const std::string& at, const std::string& reason) {
        throw ContentError(file, "/fields/" + at, reason);
    };
    // False for a missing parameter as well as for one of another type.
    auto parameterIs = [&](const std::string& name, AnimatorParameterType type) {
        int p = FindParameter(name);
        return p >= 0 && _parameters[p].type == type;
    };
    for (size_t i = 0; i < _states.size(); ++i) {
        const AnimatorState& s = _states[i];
        // Must be a float because Animator reads the float slot of the value as a speed factor.
        if (!s.speedParameter.empty() && !parameterIs(s.speedParameter, AnimatorParameterType::Float))
            fail("_states/" + std::to_string(i) + "/speedParameter",
                 "'" + s.speedParameter + "' is not a float parameter");
    }
    if (!_defaultState.empty() && FindState(_defaultState) < 0)
        fail("_defaultState", "no state '" + _defaultState + "'");
    for (size_t i = 0; i < _transitions.size(); ++i) {
        const AnimatorTransition& t = _transitions[i];
        std::string at = "_transitions/" + std::to_string(i);
        if (!t.from.empty() && FindState(t.from) < 0) fail(at + "/from", "no state '" + t.from + "'");
        // Unlike `from`, an empty `to` has no special meaning and is looked up like any other
        // name.
        if (FindState(t.to) < 0) fail(at + "/to", "no state '" + t.to + "'");
        if (!t.trigger.empty() && !parameterIs(t.trigger, AnimatorParameterType::Trigger))
            fail(at + "/trigger", "'" + t.trigger + "' is not a trigger parameter");
        // With neither condition, Animator would take the transition in the first evaluation where
        // its `from` matches.
        if (t.trigger.empty() && !t.atEnd) fail(at, "a transition needs a trigger, \"atEnd\" or both");
    }
}

} // namespace engine

QUORVEL_ENUM(engine::AnimatorParameterType, {{"Float", 1}, {"Int", 3}, {"Bool", 4}, {"Trigger", 9}});

// These names also appear in the error locations built by OnAfterDeserialize, so rename both
// together.
QUORVEL_TYPE_NAMED(engine::AnimatorState, "AnimatorState") {
    using S = engine::AnimatorState;
    type.Field<&S::name>("name")
        .Field<&S::clip>("clip")
        .Field<&S::speed>("speed")
        .Field<&S::speedParameter>("speedParameter")
        .Field<&S::loop>("loop");
}
QUORVEL_TYPE_NAMED(engine::AnimatorParameter, "AnimatorParameter") {
    using P = engine::AnimatorParameter;
    type.Field<&P::name>("name")
        .Field<&P::type>("type")
        .Field<&P::defaultFloat>("defaultFloat")
        .Field<&P::defaultInt>("defaultInt")
        .Field<&P::defaultBool>("defaultBool");
}
QUORVEL_TYPE_NAMED(engine::AnimatorTransition, "AnimatorTransition") {
    using T = engine::AnimatorTransition;
    type.Field<&T::from>("from")
        .Field<&T::to>("to")
        .Field<&T::trigger>("trigger")
        .Field<&T::atEnd>("atEnd")
        .Field<&T::duration>("duration");
}
QUORVEL_TYPE_NAMED(engine::AnimatorController, "AnimatorController") {
    using C = engine::AnimatorController;
    type.Base<engine::Asset>()
        .Field<&C::_defaultState>("_defaultState")
        .Field<&C::_states>("_states")
        .Field<&C::_parameters>("_parameters")
        .Field<&C::_transitions>("_transitions");
}
