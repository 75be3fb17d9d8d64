// A state named by a value of the enumeration T; State<> accepts a value of any enumeration.
#pragma once

#include "foundation/statemachine/StateBase.h"

#include <memory>
#include <vector>

namespace quorvel::Runtime {

template <typename T = EnumValue> class State : public StateBase {
public:
    State() = default;
    explicit State(T type) : _type(type) {}
    State(T type, Callback start, Callback update, Callback fixedUpdate, Callback end,
          std::vector<std::shared_ptr<Transition>> transitions)
        : _type(type) {
        onStateStart = std::move(start);
        onUpdate = std::move(update);
        onFixedUpdate = std::move(fixedUpdate);
        onStateEnd = std::move(end);
        _transitions = std::move(transitions);
    }

    const T& ExplicitType() const { return _type; }
    EnumValue ImplicitType() const override { return EnumValue(_type); }

private:
    T _type{};
};

} // namespace quorvel::Runtime
