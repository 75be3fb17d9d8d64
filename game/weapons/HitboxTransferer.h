// Hands the trigger entries of a part (a flail's link, say) to whoever handles them for the whole
// weapon, so every part hits like the blade.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

#include <functional>

namespace Game::Characters {

class HitboxTransferer : public engine::Behaviour {
public:
    using Callback = std::function<void(engine::Collider&)>;
    static HitboxTransferer& Add(engine::GameObject& target, Callback callback);
    void OnTriggerEnter(engine::Collider& other) override;

private:
    Callback _callback;
};

} // namespace Game::Characters
