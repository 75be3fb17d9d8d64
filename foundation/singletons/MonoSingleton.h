// A component of which one instance lives at a time: a later one destroys its own game object.
// Subclasses that set themselves up in Awake check ClaimSlot() so only the winner does, and
// register the `persistent` switch with RegisterFields(type).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace quorvel::Runtime {

template <typename T> class MonoSingleton : public engine::Behaviour {
public:
    static T* Instance() { return s_instance.Get(); }
    static bool IsOnScene() { return !s_instance.Empty(); }

    static void RegisterFields(engine::TypeInfo& type) {
        type.Field<&MonoSingleton<T>::persistent>("persistent");
    }

    // Set in content: the winner's game object survives scene loads.
    bool persistent = false;

protected:
    MonoSingleton() = default;

    static void SetInstance(T* instance) { s_instance = engine::Ref<T>(instance); }

    void Awake() override { ClaimSlot(); }
    void OnDestroy() override { ReleaseSlot(); }

    // True when this object took the slot; a loser's game object is destroyed.
    bool ClaimSlot() {
        if (!s_instance.Empty()) {
            engine::Object::Destroy(&gameObject());
            return false;
        }
        s_instance = engine::Ref<T>(static_cast<T*>(this));
        if (persistent) engine::Object::DontDestroyOnLoad(&gameObject());
        return true;
    }
    // True when this object held the slot and gave it up.
    bool ReleaseSlot() {
        if (s_instance.Get() != static_cast<T*>(this)) return false;
        s_instance.Reset();
        return true;
    }

private:
    static inline engine::Ref<T> s_instance;
};

} // namespace quorvel::Runtime
