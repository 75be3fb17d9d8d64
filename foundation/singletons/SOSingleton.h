// A data-asset singleton: the first asset of type T to be initialised holds the slot; later
// ones are refused. Destruct only tells whether this asset held it (subclasses that must free
// the slot do so with SetInstance).
#pragma once

#include "foundation/singletons/SOSBase.h"

namespace quorvel::Runtime {

template <typename T> class SOSingleton : public SOSBase {
public:
    static T* Instance() { return s_instance.Get(); }
    static bool Exists() { return !s_instance.Empty(); }

    bool Initialize() override {
        if (!s_instance.Empty()) return false;
        s_instance = engine::Ref<T>(static_cast<T*>(this));
        return true;
    }
    bool Destruct() override { return s_instance.Get() == static_cast<T*>(this); }

protected:
    SOSingleton() = default;
    static void SetInstance(T* instance) { s_instance = engine::Ref<T>(instance); }

private:
    static inline engine::Ref<T> s_instance;
};

} // namespace quorvel::Runtime
