/*
 * Names the physics layers from the constructor of a file-scope object, so registration needs no
 * explicit call.
 */
#include "game/characters/GameLayers.h"

#include "engine/math/LayerMask.h"

namespace {

struct NameLayers {
    NameLayers() {
        using Game::Characters::GameLayers;
        // The string is what content refers to, so renaming it breaks masks that use the old name.
        engine::LayerMask::SetLayerName(GameLayers::ALIVE_BODY, "AliveBody");
        engine::LayerMask::SetLayerName(GameLayers::DEAD_BODY, "DeadBody");
        engine::LayerMask::SetLayerName(GameLayers::WEAPON, "Weapon");
        engine::LayerMask::SetLayerName(GameLayers::HAZARD, "Hazard");
        engine::LayerMask::SetLayerName(GameLayers::GROUND, "Ground");
        engine::LayerMask::SetLayerName(GameLayers::TRIGGER, "Trigger");
    }
} nameLayers;

} // namespace
