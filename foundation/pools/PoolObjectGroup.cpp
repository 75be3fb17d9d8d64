/*
 * Brings the listed pools up and down in list order, skipping empty slots.
 */
#include "foundation/pools/PoolObjectGroup.h"

#include "engine/core/Log.h"

#include <string>

namespace quorvel::Runtime {

namespace {
// An empty slot is the designer's to fix; the other pools still come up.
bool LogIfEmpty(const PoolObjectGroup& group, PoolObject<>* pool, size_t index) {
    // True tells Initialize to skip the slot; indexes count from 0, so the first entry is reported
    // as entry 0.
    if (pool) return false;
    engine::Log::Error("PoolObjectGroup " + group.Name() + ": entry " + std::to_string(index) +
                           " of _poolObjects is not set",
                       &group);
    return true;
}
} // namespace

bool PoolObjectGroup::Initialize() {
    SOSingleton::Initialize();
    for (size_t i = 0; i < _poolObjects.size(); ++i)
        if (PoolObject<>* pool = _poolObjects[i].Get(); !LogIfEmpty(*this, pool, i)) pool->Init();
    return true;
}

bool PoolObjectGroup::Destruct() {
    // Destuct makes each pool forget its copies without destroying them.
    for (size_t i = 0; i < _poolObjects.size(); ++i)
        if (PoolObject<>* pool = _poolObjects[i].Get()) pool->Destuct();
    // A second group being torn down must not clear the instance held by the first.
    if (Instance() == this) SetInstance(nullptr);
    return true;
}

} // namespace quorvel::Runtime

QUORVEL_TYPE_NAMED(quorvel::Runtime::PoolObjectGroup, "PoolObjectGroup") {
    type.Base<quorvel::Runtime::SOSBase>().Field<&quorvel::Runtime::PoolObjectGroup::_poolObjects>(
        "_poolObjects");
}
