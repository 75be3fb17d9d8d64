// What every state machine shares: the engine component that drives it, the switches for the
// whole machine and for each pass, and how a state is registered with the engine.
#pragma once

#include "engine/core/GameObject.h"
#include "foundation/statemachine/StateMachineEngine.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace quorvel::Runtime {

class StateMachineBase {
public:
    enum class DataMode : int32_t { Add = 0, Remove = 1 };

    virtual ~StateMachineBase();
    StateMachineBase(const StateMachineBase&) = delete;
    StateMachineBase& operator=(const StateMachineBase&) = delete;

    // While disabled no pass runs, and switching states skips the start and end callbacks.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool UpdateEnabled() const { return _updateEnabled; }
    void SetUpdateEnabled(bool enabled);
    bool FixedUpdateEnabled() const { return _fixedUpdateEnabled; }
    void SetFixedUpdateEnabled(bool enabled);

    virtual void SwitchState(EnumValue type) = 0;
    virtual std::shared_ptr<StateBase> CurrentStateBase() const = 0;
    virtual std::shared_ptr<StateBase> MainStateBase() const = 0;

    StateMachineEngine* Engine() const { return _engine.Get(); }

    // `b` gives up its engine and runs on `a`'s: both machines' main and current states are
    // driven by one component, and a transition there switches both machines.
    static void Merge(StateMachineBase& a, StateMachineBase& b);

protected:
    explicit StateMachineBase(engine::GameObject& owner);

    // Both passes; a null state is skipped. Each pass's callback joins only while that pass is on.
    void Register(const std::shared_ptr<StateBase>& state, DataMode mode);

private:
    void Subscribe(StateMachineEngine& engine);
    void Unsubscribe();
    void TogglePass(bool& flag, bool enabled, bool fixedPass);

    bool _enabled = true;
    bool _updateEnabled = true;
    bool _fixedUpdateEnabled = false;
    engine::Ref<StateMachineEngine> _engine;
    engine::Subscription _transition;
    // The states this machine put into its engine: their callbacks capture their owners, so they
    // leave with the machine even when the engine component lives on.
    std::vector<std::shared_ptr<StateBase>> _registered;
};

} // namespace quorvel::Runtime
