// A pool kept in an asset, so many components share one pool of the same effect or row.
// PoolObject<> is the untyped base a PoolObjectGroup brings up and tears down; PoolObject<T>
// holds the pool itself, made from the asset's settings on Init (or on first use).
#pragma once

#include "engine/core/Transform.h"
#include "foundation/assets/NestedAsset.h"
#include "foundation/pools/Pool.h"
#include "foundation/pools/PoolParentProvider.h"
#include "foundation/pools/PoolSettings.h"
#include "foundation/pools/PoolTemplateError.h"

#include <memory>
#include <vector>

namespace quorvel::Runtime {

template <typename... T> class PoolObject;

template <> class PoolObject<> : public NestedAsset {
public:
    virtual void Init() = 0;
    virtual void Destuct() = 0;

    // Puts a node under the shared pool root.
    static void RegisterParent(engine::Transform& node) { PoolParentProvider::RegisterParent(node); }

protected:
    PoolObject() = default;
};

template <typename T> class PoolObject<T> : public PoolObject<> {
public:
    // (Re)makes the pool under a new parent named after the template. Copies of an earlier pool
    // are forgotten, not destroyed.
    void Init() override {
        const engine::Prefab* prefab = _pool._poolItem.Get();
        if (!prefab) throw PoolTemplateError("PoolObject '" + Name() + "' has no _poolItem");
        _runtime.reset();
        _runtime = std::make_unique<Pool<T>>(*prefab, &SpawnParent(), _pool._maxSize);
    }
    void Destuct() override {
        if (_runtime) _runtime->Clear();
    }
    virtual engine::Transform& SpawnParent() {
        const engine::Prefab* prefab = _pool._poolItem.Get();
        return PoolParentProvider::GetParent(prefab ? prefab->Name() : Name());
    }

    T& Get() { return Runtime().Get(); }
    T& Get(engine::Transform* parent) { return Runtime().Get(parent); }
    bool Add(T& item, bool forceParent = true, bool keepActive = false) {
        return Runtime().Add(item, forceParent, keepActive);
    }
    void ReturnAllObjectsToPool(bool forceParent = true, bool keepActive = false) {
        Runtime().ReturnAllObjectsToPool(forceParent, keepActive);
    }
    const std::vector<engine::Ref<T>>& Items() { return Runtime().Items(); }
    const std::vector<engine::Ref<T>>& OutOfPoolItems() { return Runtime().OutOfPoolItems(); }

    const PoolSettings& Settings() const { return _pool; }
    // The live pool, made now if Init has not run or its parent went with an earlier run.
    Pool<T>& Runtime() {
        if (!_runtime || !_runtime->Parent()) Init();
        return *_runtime;
    }

    // For the registration of PoolObject<T> itself: QUORVEL_TYPE_NAMED(PoolObject<Row>, ...) {
    //     type.Base<PoolObject<>>(); PoolObject<Row>::RegisterFields(type); }
    static void RegisterFields(engine::TypeInfo& type) { type.Field<&PoolObject<T>::_pool>("_pool"); }

protected:
    PoolObject() = default;

private:
    PoolSettings _pool;
    std::unique_ptr<Pool<T>> _runtime;
};

} // namespace quorvel::Runtime
