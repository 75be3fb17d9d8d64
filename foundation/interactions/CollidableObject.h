// Hands an object's trigger and collision contacts to whoever listens: code subscribes to the
// events, content wires the editor events. The code event is raised first, then the editor one.
#pragma once

#include "engine/assets/PersistentEvent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

namespace quorvel::Runtime::Interactions {

class CollidableObject : public engine::Behaviour {
public:
    engine::Event<engine::Collider&> onTriggerEnter;
    engine::Event<engine::Collider&> onTriggerExit;
    engine::Event<engine::Collider&> onTriggerStay;
    engine::Event<const engine::Collision&> onCollisionEnter;
    engine::Event<const engine::Collision&> onCollisionExit;

protected:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

private:
    QUORVEL_REFLECTED
    engine::PersistentEvent<engine::Ref<engine::Collider>> _onTriggerEnter;
    engine::PersistentEvent<engine::Ref<engine::Collider>> _onTriggerExit;
    engine::PersistentEvent<engine::Ref<engine::Collider>> _onTriggerStay;
    // A collision lives only for its callback, so content hears of it without the details.
    engine::PersistentEvent<> _onCollisionEnter;
    engine::PersistentEvent<> _onCollisionExit;
};

} // namespace quorvel::Runtime::Interactions
