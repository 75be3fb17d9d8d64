// Content registration of the pools' header-only types: the settings record and the pool
// template's common base.
#include "foundation/pools/PoolObject.h"
#include "foundation/pools/PoolSettings.h"

#include "engine/core/Reflection.h"

QUORVEL_TYPE_NAMED(quorvel::Runtime::PoolSettings, "PoolSettings") {
    type.Field<&quorvel::Runtime::PoolSettings::_poolItem>("_poolItem")
        .Field<&quorvel::Runtime::PoolSettings::_maxSize>("_maxSize");
}
QUORVEL_TYPE_NAMED(quorvel::Runtime::PoolObject<>, "PoolObject") {
    type.Base<quorvel::Runtime::NestedAsset>();
}
