// The event objects that carry a plain value.
#pragma once

#include "engine/math/Vector3.h"
#include "foundation/events/EventObject.h"

#include <cstdint>

namespace quorvel::Runtime {

class BoolEvent : public EventObject<bool> {};
class IntEvent : public EventObject<int32_t> {};
class FloatEvent : public EventObject<float> {};
class Vector3Event : public EventObject<engine::Vector3> {};

} // namespace quorvel::Runtime
