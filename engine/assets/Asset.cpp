/*
 * Turns the enabled flag into paired hooks: the flag changes before the hook runs, so a repeated
 * or nested call does nothing, and DestroyNow only logs an error.
 */
#include "engine/assets/Asset.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace engine {

Asset::~Asset() = default;

void Asset::Enable() {
    if (_enabled) return;
    _enabled = true;
    OnEnable();
}

void Asset::Disable() {
    if (!_enabled) return;
    _enabled = false;
    OnDisable();
}

void Asset::DestroyNow() {
    Log::Error("Assets live for the run and cannot be destroyed: '" + _path + "'.", this);
}

} // namespace engine

QUORVEL_TYPE_NAMED(engine::Asset, "Asset") {}
