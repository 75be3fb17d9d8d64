// Links colliders to the thing they belong to: a contact with any bone of a character finds the
// character's damage module, a contact with a pickup finds the pickup.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"

#include <vector>

namespace quorvel::Runtime::Interactions {

class Hitbox : public engine::Component {
public:
    // Left empty in content, it holds the colliders on the same object.
    std::vector<engine::Ref<engine::Collider>> colliders;

    engine::Component* Owner() const { return _owner.Get(); }
    bool HasOwner() const { return _owner.Get() != nullptr; }
    void SetOwner(engine::Component* owner) { _owner = owner; }
    template <typename T> void SetOwner(T* owner) { _owner = dynamic_cast<engine::Component*>(owner); }

    // True only with an owner that is a T.
    template <typename T> bool TryGetOwner(T*& out) const {
        out = dynamic_cast<T*>(_owner.Get());
        return out != nullptr;
    }
    // The object must carry a Hitbox itself; a hitbox on a parent does not count.
    template <typename T> static bool TryGetOwner(const engine::GameObject& object, T*& out) {
        out = nullptr;
        const Hitbox* hitbox = object.GetComponent<Hitbox>();
        return hitbox && hitbox->TryGetOwner(out);
    }

protected:
    void Awake() override;

private:
    QUORVEL_REFLECTED
    engine::Ref<engine::Component> _owner;
};

} // namespace quorvel::Runtime::Interactions
