// The listeners for the event objects that carry a plain value.
#pragma once

#include "engine/math/Vector3.h"
#include "foundation/events/EventListenerV2.h"

#include <cstdint>
#include <string>

namespace quorvel::Runtime {

// Content calls take one argument: Response of a label and a value comes as one record.
template <typename T> class ValueEventListener : public EventListenerV2<T> {
public:
    struct ResponseCall {
        std::string eventName;
        T value{};
    };
    void RespondWith(const ResponseCall& call) { this->Response(call.eventName, call.value); }
};

class BoolEventListener : public ValueEventListener<bool> {};
class IntEventListener : public ValueEventListener<int32_t> {};
class FloatEventListener : public ValueEventListener<float> {};
class Vector3EventListener : public ValueEventListener<engine::Vector3> {};

} // namespace quorvel::Runtime
