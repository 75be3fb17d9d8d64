// A state of a state machine: optional callbacks for entering, each frame, each physics step and
// leaving, and the transitions polled while it is current (or while it is the main state).
#pragma once

#include "foundation/statemachine/EnumValue.h"
#include "foundation/statemachine/Transition.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quorvel::Runtime {

class StateBase {
public:
    using Callback = std::function<bool()>;
    enum class Type : int32_t { NotAssigned = 0, Main = 1, Disabled = 2, Enabled = 3 };

    virtual ~StateBase() = default;

    virtual EnumValue ImplicitType() const = 0;
    // Each runs its callback and returns its result, false without one.
    virtual bool OnStateStart() { return ExecuteAction(onStateStart); }
    virtual bool OnUpdate() { return ExecuteAction(onUpdate); }
    virtual bool OnFixedUpdate() { return ExecuteAction(onFixedUpdate); }
    virtual bool OnStateEnd() { return ExecuteAction(onStateEnd); }
    virtual void OnGizmosDraw() {
        if (_onGizmosDraw) _onGizmosDraw();
    }

    // Replaces the callbacks that are given and keeps the others.
    void Override(Callback start = {}, Callback update = {}, Callback fixedUpdate = {}, Callback end = {});
    void AddGizmos(std::function<void()> action) { _onGizmosDraw = std::move(action); }
    static bool ExecuteAction(const Callback& callback) { return callback ? callback() : false; }

    const std::vector<std::shared_ptr<Transition>>& Transitions() const { return _transitions; }
    // The state's name in log lines.
    std::string ToString() const { return ImplicitType().ToString(); }

    Callback onStateStart;
    Callback onUpdate;
    Callback onFixedUpdate;
    Callback onStateEnd;

protected:
    StateBase() = default;

    std::function<void()> _onGizmosDraw;
    std::vector<std::shared_ptr<Transition>> _transitions;
};

} // namespace quorvel::Runtime
