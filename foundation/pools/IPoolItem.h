// A pooled copy that knows the pool it belongs to; the pool sets it when it takes the copy in.
#pragma once

namespace quorvel::Runtime {

template <typename T> class Pool;

template <typename T> class IPoolItem {
public:
    virtual ~IPoolItem() = default;
    virtual Pool<T>* GetPool() const = 0;
    virtual void SetPool(Pool<T>* pool) = 0;
};

} // namespace quorvel::Runtime
