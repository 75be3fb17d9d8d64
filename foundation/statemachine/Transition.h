// A way out of a state: when its condition holds, in the pass it is polled in, the machine
// switches to `transitionTo`.
#pragma once

#include "foundation/statemachine/EnumValue.h"

#include <cstdint>
#include <functional>

namespace quorvel::Runtime {

enum class UpdateType : int32_t { Update = 0, FixedUpdate = 1, Both = 2 };

class Transition {
public:
    Transition() = default;
    Transition(UpdateType mode, EnumValue to, std::function<bool()> condition)
        : conditionValidationMode(mode), transitionTo(to), _condition(std::move(condition)) {}
    virtual ~Transition() = default;

    // False without a condition.
    virtual bool Condition() const { return _condition ? _condition() : false; }

    // A transition polled in `Both` passes is polled in neither (only Update and FixedUpdate are).
    UpdateType conditionValidationMode = UpdateType::Update;
    EnumValue transitionTo;

protected:
    std::function<bool()> _condition;
};

} // namespace quorvel::Runtime
