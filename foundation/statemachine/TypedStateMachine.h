// A state machine over states of type T, driven by a StateMachineEngine on the owner's game
// object. The first state added becomes current; a main state, if set, runs beside it. Misuse
// (unknown state, duplicate type, mismatched override) is an error line and no change.
//
//     EnumStateMachine<Mood> mood(gameObject(), {calm, angry});
//     mood.SwitchState(Mood::Angry);
#pragma once

#include "engine/core/Log.h"
#include "foundation/statemachine/State.h"
#include "foundation/statemachine/StateMachineBase.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace quorvel::Runtime {

template <typename T> class TypedStateMachine : public StateMachineBase {
public:
    using StatePtr = std::shared_ptr<T>;

    TypedStateMachine(engine::GameObject& owner, bool updateEnabled, bool fixedUpdateEnabled,
                      const std::function<void(T&)>& onInitialization, const std::vector<StatePtr>& states)
        : StateMachineBase(owner) {
        SetUpdateEnabled(updateEnabled);
        SetFixedUpdateEnabled(fixedUpdateEnabled);
        for (const StatePtr& state : states) {
            if (onInitialization && state) onInitialization(*state);
            AddState(state);
        }
    }
    TypedStateMachine(engine::GameObject& owner, const std::vector<StatePtr>& states)
        : TypedStateMachine(owner, true, true, nullptr, states) {}
    explicit TypedStateMachine(engine::GameObject& owner)
        : TypedStateMachine(owner, true, true, nullptr, {}) {}

    const StatePtr& MainState() const { return _mainState; }
    const StatePtr& CurrentState() const { return _currentState; }
    size_t StateCount() const { return _statesOrder.size(); }
    std::shared_ptr<StateBase> CurrentStateBase() const override { return _currentState; }
    std::shared_ptr<StateBase> MainStateBase() const override { return _mainState; }

    void AddState(const StatePtr& state) {
        if (!state) return;
        EnumValue type = state->ImplicitType();
        if (_states.count(type)) {
            engine::Log::Error("You're trying to add state " + type.ToString() + ", but it already exists");
            return;
        }
        _states[type] = state;
        _statesOrder.push_back(type);
        if (!_currentState) SwitchState(state, false);
    }
    void AddStates(const std::vector<StatePtr>& states) {
        for (const StatePtr& state : states)
            AddState(state);
    }

    StatePtr GetState(EnumValue type) const {
        auto it = _states.find(type);
        if (it != _states.end()) return it->second;
        engine::Log::Error("Requested state " + type.ToString() + " doesn't exist");
        return nullptr;
    }
    // Null for an index past the states added.
    StatePtr GetStateAtIndex(size_t index) const {
        if (index >= _statesOrder.size()) return nullptr;
        return _states.at(_statesOrder[index]);
    }
    // The state added after the current one, wrapping round; the first without a current state.
    StatePtr GetNextState() const {
        if (_statesOrder.empty()) return nullptr;
        if (!_currentState) return GetStateAtIndex(0);
        auto it = std::find(_statesOrder.begin(), _statesOrder.end(), _currentState->ImplicitType());
        if (it == _statesOrder.end()) return GetStateAtIndex(0);
        size_t next = static_cast<size_t>(it - _statesOrder.begin()) + 1;
        return GetStateAtIndex(next % _statesOrder.size());
    }

    void SwitchState(EnumValue type) override { SwitchState(GetState(type), false); }
    void SwitchToNextState() { SwitchState(GetNextState(), false); }
    // False (and an error line) for an unregistered state; false for the current one unless forced.
    bool SwitchState(const StatePtr& to, bool forceSwitch) {
        if (!IsRegistered(to)) {
            engine::Log::Error("State" + (to ? to->ToString() : std::string()) +
                               " doesn't exist, and cannot be switched to");
            return false;
        }
        if (!forceSwitch && to == _currentState) return false;
        Register(_currentState, DataMode::Remove);
        if (Enabled() && _currentState) _currentState->OnStateEnd();
        _currentState = to;
        if (Enabled()) _currentState->OnStateStart();
        Register(_currentState, DataMode::Add);
        return true;
    }

    // Its end and start callbacks run even while the machine is disabled.
    void SetMainState(const StatePtr& state) {
        Register(_mainState, DataMode::Remove);
        if (_mainState) _mainState->OnStateEnd();
        _mainState = state;
        if (_mainState) _mainState->OnStateStart();
        Register(_mainState, DataMode::Add);
    }
    void OverrideMainState(const StatePtr& state) {
        Register(_mainState, DataMode::Remove);
        _mainState = state;
        Register(_mainState, DataMode::Add);
    }
    // Leaves the machine without a current state; returns the one that ended.
    StatePtr EndCurrentState() {
        StatePtr old = _currentState;
        Register(old, DataMode::Remove);
        if (Enabled() && old) old->OnStateEnd();
        _currentState = nullptr;
        return old;
    }

    void OverrideState(EnumValue oldStateType, const StatePtr& newState) {
        OverrideState(GetState(oldStateType), newState);
    }
    // Puts `newState` in the place of `oldState` (same type) without end or start callbacks.
    // When `oldState` is current only the current state is replaced, not the registered entry.
    void OverrideState(const StatePtr& oldState, const StatePtr& newState) {
        if (!oldState || !newState || !(oldState->ImplicitType() == newState->ImplicitType())) {
            if (oldState || newState) {
                engine::Log::Error(TextOf(oldState) + " and " + TextOf(newState) + " has different types");
                return;
            }
        }
        if (oldState && oldState == _currentState) {
            Register(_currentState, DataMode::Remove);
            _currentState = newState;
            Register(_currentState, DataMode::Add);
            return;
        }
        if (!IsRegistered(oldState)) {
            engine::Log::Error(TextOf(oldState) + " doesn't exist, and cannot be overwritten");
            return;
        }
        _states[oldState->ImplicitType()] = newState;
    }

private:
    static std::string TextOf(const StatePtr& state) { return state ? state->ToString() : std::string(); }
    bool IsRegistered(const StatePtr& state) const {
        if (!state) return false;
        auto it = _states.find(state->ImplicitType());
        return it != _states.end() && it->second == state;
    }

    StatePtr _mainState;
    StatePtr _currentState;
    std::vector<EnumValue> _statesOrder;
    std::map<EnumValue, StatePtr> _states;
};

// Over states named by any enumeration, and over states of one enumeration E.
using StateMachine = TypedStateMachine<State<>>;
template <typename E> using EnumStateMachine = TypedStateMachine<State<E>>;

} // namespace quorvel::Runtime
