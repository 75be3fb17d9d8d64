// One of a character's hands as the weapons see it: the body the weapon's joint hangs from and
// the node the weapon is placed under. Hands are told apart by identity, never by value.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace Game::Characters {

struct Hand {
    engine::Ref<engine::Rigidbody> rigidbody;
    engine::Ref<engine::Transform> parent;
};

} // namespace Game::Characters
