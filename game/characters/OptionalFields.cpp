// Content registrations of the optional references the character modules use.
#include "engine/core/Reflection.h"
#include "foundation/data/FloatObject.h"
#include "foundation/events/EventObject.h"
#include "foundation/extensions/Optional.h"
#include "foundation/particlepools/ParticlesPool.h"

using quorvel::Extensions::Optional;
using EventRef = engine::Ref<quorvel::Runtime::EventObject<>>;
using PoolRef = engine::Ref<quorvel::Runtime::ParticlesPool>;
using FloatRef = engine::Ref<quorvel::Runtime::FloatObject>;

// Each instantiation of Optional is a separate C++ type, so each kind of reference needs a
// registration of its own.
QUORVEL_TYPE_NAMED(Optional<EventRef>, "Optional<Ref<EventObject>>") {
    type.Field<&Optional<EventRef>::enabled>("enabled").Field<&Optional<EventRef>::value>("value");
}
QUORVEL_TYPE_NAMED(Optional<PoolRef>, "Optional<Ref<ParticlesPool>>") {
    type.Field<&Optional<PoolRef>::enabled>("enabled").Field<&Optional<PoolRef>::value>("value");
}
// The type of DamageDealer's _slowmoMult. The switch and the reference are separate fields, so a
// reference can stay assigned while it is switched off.
QUORVEL_TYPE_NAMED(Optional<FloatRef>, "Optional<Ref<FloatObject>>") {
    type.Field<&Optional<FloatRef>::enabled>("enabled").Field<&Optional<FloatRef>::value>("value");
}
