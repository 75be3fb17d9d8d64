// Base of pooled behaviours that return themselves: ReturnToPool puts the copy back under its
// pool's parent, inactive; destroying it takes it out of its pool.
#pragma once

#include "engine/core/Behaviour.h"
#include "foundation/pools/IPoolItem.h"
#include "foundation/pools/Pool.h"

namespace quorvel::Runtime {

template <typename T> class PoolItem : public engine::Behaviour, public IPoolItem<T> {
public:
    Pool<T>* GetPool() const override { return _pool; }
    void SetPool(Pool<T>* pool) override { _pool = pool; }
    virtual void ReturnToPool() {
        if (_pool) _pool->Add(static_cast<T&>(*this), true, false);
    }

protected:
    void OnDestroy() override {
        if (_pool) _pool->Remove(static_cast<T&>(*this));
    }

private:
    Pool<T>* _pool = nullptr;
};

} // namespace quorvel::Runtime
