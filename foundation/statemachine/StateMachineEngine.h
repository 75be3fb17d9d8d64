// The component that drives state machines from the frame loop: each frame (and each physics
// step) it polls that pass's transitions front to back, then runs that pass's state callbacks
// back to front. A state machine adds it to its owner's game object.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "foundation/statemachine/StateBase.h"

#include <memory>
#include <vector>

namespace quorvel::Runtime {

class StateMachineEngine : public engine::Behaviour {
public:
    using StatePtr = std::shared_ptr<StateBase>;
    using TransitionPtr = std::shared_ptr<Transition>;

    // Raised when a polled transition's condition holds, with its target.
    engine::Event<EnumValue> onStateTransition;

    // A null state leaves that pass alone; a state already in a list is not added twice.
    void AddData(const StatePtr& onFixedUpdate, const StatePtr& onUpdate);
    void RemoveData(const StatePtr& onFixedUpdate, const StatePtr& onUpdate);
    void AddTransitions(const std::vector<TransitionPtr>& transitions);
    void RemoveTransitions(const std::vector<TransitionPtr>& transitions);
    void ClearData();

    const std::vector<StatePtr>& UpdateList() const { return _updateList; }
    const std::vector<StatePtr>& FixedUpdateList() const { return _fixedUpdateList; }
    const std::vector<TransitionPtr>& UpdateTransitions() const { return _updateTransitions; }
    const std::vector<TransitionPtr>& FixedUpdateTransitions() const { return _fixedUpdateTransitions; }

protected:
    void Update() override;
    void FixedUpdate() override;

private:
    void RunPass(std::vector<TransitionPtr>& transitions, std::vector<StatePtr>& callbacks,
                 bool (StateBase::*hook)());

    std::vector<StatePtr> _updateList;
    std::vector<StatePtr> _fixedUpdateList;
    std::vector<TransitionPtr> _updateTransitions;
    std::vector<TransitionPtr> _fixedUpdateTransitions;
};

} // namespace quorvel::Runtime
