// The listeners for the event objects that carry a plain value.
#pragma once

#include "engine/math/Vector3.h"
#include "foundation/events/EventListenerV2.h"

#include <cstdint>

namespace quorvel::Runtime {

class BoolEventListener : public EventListenerV2<bool> {};
class IntEventListener : public EventListenerV2<int32_t> {};
class FloatEventListener : public EventListenerV2<float> {};
class Vector3EventListener : public EventListenerV2<engine::Vector3> {};

} // namespace quorvel::Runtime
