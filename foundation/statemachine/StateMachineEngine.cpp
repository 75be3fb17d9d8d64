/*
 * Holds a transition list and a state list for each of the two passes. Transitions are polled
 * before callbacks run, so a switch made while polling already decides which callbacks follow. The
 * lists may change during a pass, which is why RunPass walks them by index.
 */
#include "foundation/statemachine/StateMachineEngine.h"

#include <algorithm>

namespace quorvel::Runtime {

namespace {

template <typename P> void AddUnique(std::vector<P>& list, const P& item) {
    if (item && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <typename P> void RemoveFirst(std::vector<P>& list, const P& item) {
    if (!item) return;
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

} // namespace

void StateMachineEngine::AddData(const StatePtr& onFixedUpdate, const StatePtr& onUpdate) {
    AddUnique(_fixedUpdateList, onFixedUpdate);
    AddUnique(_updateList, onUpdate);
}

void StateMachineEngine::RemoveData(const StatePtr& onFixedUpdate, const StatePtr& onUpdate) {
    RemoveFirst(_fixedUpdateList, onFixedUpdate);
    RemoveFirst(_updateList, onUpdate);
}

// Duplicates are kept here, unlike in AddData: a transition shared by two added states is stored
// twice, and removing one state takes out one copy, leaving the other polled.
void StateMachineEngine::AddTransitions(const std::vector<TransitionPtr>& transitions) {
    for (const TransitionPtr& t : transitions) {
        if (!t) continue;
        if (t->conditionValidationMode == UpdateType::Update)
            _updateTransitions.push_back(t);
        else if (t->conditionValidationMode == UpdateType::FixedUpdate)
            _fixedUpdateTransitions.push_back(t);
    }
}

void StateMachineEngine::RemoveTransitions(const std::vector<TransitionPtr>& transitions) {
    for (size_t i = transitions.size(); i-- > 0;) {
        const TransitionPtr& t = transitions[i];
        if (!t) continue;
        // The mode must be the same as when the transition was added, or the search misses the
        // list that holds it and the entry stays.
        if (t->conditionValidationMode == UpdateType::Update)
            RemoveFirst(_updateTransitions, t);
        else if (t->conditionValidationMode == UpdateType::FixedUpdate)
            RemoveFirst(_fixedUpdateTransitions, t);
    }
}

void StateMachineEngine::ClearData() {
    _updateList.clear();
    _fixedUpdateList.clear();
    _updateTransitions.clear();
    _fixedUpdateTransitions.clear();
}

void StateMachineEngine::Update() {
    RunPass(_updateTransitions, _updateList, &StateBase::OnUpdate);
}

void StateMachineEngine::FixedUpdate() {
    RunPass(_fixedUpdateTransitions, _fixedUpdateList, &StateBase::OnFixedUpdate);
}

void StateMachineEngine::RunPass(std::vector<TransitionPtr>& transitions, std::vector<StatePtr>& callbacks,
                                 bool (StateBase::*hook)()) {
    // A transition that fires switches state at once, which swaps the old state's transitions for
    // the new one's at the end of the list: the walk re-reads the length and goes on into them.
    for (size_t i = 0; i < transitions.size(); ++i) {
        // The copied pointer keeps the transition alive while the handler erases it or makes the
        // vector reallocate.
        TransitionPtr t = transitions[i];
        if (t->Condition()) onStateTransition.Invoke(t->transitionTo);
    }
    // A callback may switch state too; entries that left the list are skipped.
    for (size_t i = callbacks.size(); i-- > 0;) {
        // With three callbacks, if the one at index 2 cuts the list to one entry, index 1 is past
        // the end and skipped, then index 0 runs.
        if (i >= callbacks.size()) continue;
        StatePtr s = callbacks[i];
        ((*s).*hook)();
    }
}

} // namespace quorvel::Runtime
