// A pool of copies of one template component: the copies waiting (inactive, under the pool's
// parent) and the copies handed out (active, wherever the user put them). Handing out and
// returning never allocate once enough copies exist; at the most copies handed out, the newest
// one in use is taken back rather than growing the pool. The pool never destroys its copies.
// Pool<> (of plain nodes) pools transforms. The template is a component (a scene object or an
// inactive original) or a prefab, whose root carries the pooled component.
#pragma once

#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "foundation/pools/IPoolItem.h"
#include "foundation/pools/PoolParentProvider.h"
#include "foundation/pools/PoolTemplateError.h"

#include <algorithm>
#include <functional>
#include <type_traits>
#include <vector>

namespace quorvel::Runtime {

template <typename T = engine::Transform> class Pool {
    static_assert(std::is_base_of_v<engine::Component, T>, "a pool holds components");

public:
    static constexpr int DEFAULT_SIZE = 200;
    using SpawnAction = std::function<void(T&)>;

    explicit Pool(T& poolItem) : Pool(poolItem, nullptr) {}
    Pool(T& poolItem, engine::Transform* parent) : Pool(poolItem, parent, DEFAULT_SIZE, {}, false) {}
    // A live template (active in a scene) becomes the first waiting copy; `fill` hands out
    // `size` copies at once (one fewer when the template was taken in).
    Pool(T& poolItem, engine::Transform* parent, int size, SpawnAction onItemFirstSpawn, bool fill)
        : _maxSize(size), _poolItem(&poolItem), _onItemFirstSpawn(std::move(onItemFirstSpawn)) {
        _parent = parent ? parent : &SpawnParent();
        _pool.reserve(static_cast<size_t>(std::max(size, 0)));
        _outOfPoolItems.reserve(static_cast<size_t>(std::max(size, 0)));
        if (poolItem.gameObject().ActiveInHierarchy()) {
            if (_onItemFirstSpawn) _onItemFirstSpawn(poolItem);
            if (Add(poolItem, true, false)) --size;
        }
        if (fill)
            for (int i = 0; i < size; ++i)
                Get();
    }
    // A prefab template is never live, so nothing is taken in at construction.
    Pool(const engine::Prefab& prefab, engine::Transform* parent, int size = DEFAULT_SIZE,
         SpawnAction onItemFirstSpawn = {}, bool fill = false)
        : _maxSize(size), _prefab(&prefab), _onItemFirstSpawn(std::move(onItemFirstSpawn)) {
        _parent = parent ? parent : &SpawnParent();
        _pool.reserve(static_cast<size_t>(std::max(size, 0)));
        _outOfPoolItems.reserve(static_cast<size_t>(std::max(size, 0)));
        if (fill)
            for (int i = 0; i < size; ++i)
                Get();
    }
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    // Copies outliving their pool must not point back at it.
    ~Pool() { Clear(); }

    // A waiting copy, handed out and active; re-parented under `parent` when one is given.
    T& Get(engine::Transform* parent = nullptr) {
        for (;;) {
            if (_pool.empty()) {
                // Copies destroyed with their scene are gone: they neither count nor come back.
                if (static_cast<int>(_outOfPoolItems.size()) >= _maxSize) DropDead(_outOfPoolItems);
                if (static_cast<int>(_outOfPoolItems.size()) < _maxSize || _outOfPoolItems.empty()) {
                    T& spawned = SpawnItem();
                    Tell(spawned);
                    Add(spawned, false, false);
                } else {
                    Add(*_outOfPoolItems.back(), false, false);
                }
            }
            engine::Ref<T> ref = _pool.back();
            _pool.pop_back();
            T* item = ref.Get();
            if (!item) continue; // destroyed while waiting
            _outOfPoolItems.push_back(ref);
            item->gameObject().SetActive(true);
            if (parent) item->transform().SetParent(parent);
            return *item;
        }
    }

    // False when the copy is already waiting. Otherwise re-parents it under the pool's parent
    // when `forceParent`, deactivates it unless `keepActive`, and moves it to the waiting list.
    bool Add(T& item, bool forceParent = true, bool keepActive = false) {
        if (Contains(_pool, item)) return false;
        if (forceParent) item.transform().SetParent(_parent.Get());
        if (!keepActive) item.gameObject().SetActive(false);
        _pool.emplace_back(&item);
        Erase(_outOfPoolItems, item);
        Tell(item);
        return true;
    }
    // From the last element to the first.
    template <typename List> void Add(const List& items, bool forceParent = true, bool keepActive = false) {
        for (size_t i = items.size(); i-- > 0;)
            if (T* item = Deref(items[i])) Add(*item, forceParent, keepActive);
    }
    // Every handed-out copy, newest first; with keepActive they stay visible where they are and
    // the next Get calls hand them out again in their earlier order.
    void ReturnAllObjectsToPool(bool forceParent = true, bool keepActive = false) {
        while (!_outOfPoolItems.empty()) {
            if (T* item = _outOfPoolItems.back().Get())
                Add(*item, forceParent, keepActive);
            else
                _outOfPoolItems.pop_back();
        }
    }
    // Takes the copy out of whichever list holds it and clears its pool.
    bool Remove(T& item) {
        bool removed = Erase(_pool, item) || Erase(_outOfPoolItems, item);
        if (removed) Forget(item);
        return removed;
    }
    // Forgets every copy; they are not destroyed, and no longer name this pool.
    void Clear() {
        ForEachLive(_pool, [this](T& item) { Forget(item); });
        ForEachLive(_outOfPoolItems, [this](T& item) { Forget(item); });
        _pool.clear();
        _outOfPoolItems.clear();
    }

    // A new copy of the template under the pool's parent, after the first-spawn action.
    // Throws PoolTemplateError when the template is gone or a prefab's root lacks the component.
    T& SpawnItem() {
        engine::GameObject* copy = nullptr;
        if (const engine::Prefab* prefab = _prefab.Get())
            copy = &prefab->Instantiate(_parent.Get());
        else if (T* original = _poolItem.Get())
            copy = &engine::GameObject::Instantiate(original->gameObject(), _parent.Get());
        else
            throw PoolTemplateError("Pool template is missing");
        T* item = copy->GetComponent<T>();
        if (!item) {
            engine::Object::DestroyImmediate(copy);
            throw PoolTemplateError("Pool template '" + TemplateName() +
                                    "' has no component of the pooled type");
        }
        if (_onItemFirstSpawn) _onItemFirstSpawn(*item);
        return *item;
    }
    engine::Transform& SpawnParent() { return PoolParentProvider::GetParent(TemplateName()); }
    // The template's object name (a prefab's file name), which names the pool's parent.
    std::string TemplateName() const {
        if (const engine::Prefab* prefab = _prefab.Get()) return prefab->Name();
        if (T* original = _poolItem.Get()) return original->gameObject().Name();
        return {};
    }
    void SetParent(engine::Transform* parent) { _parent = parent; }

    engine::Transform* Parent() const { return _parent.Get(); }
    int MaxSize() const { return _maxSize; }
    int TotalCount() const { return static_cast<int>(_pool.size() + _outOfPoolItems.size()); }
    const std::vector<engine::Ref<T>>& Items() const { return _pool; }
    const std::vector<engine::Ref<T>>& OutOfPoolItems() const { return _outOfPoolItems; }
    // Waiting copies, then handed-out ones.
    std::vector<engine::Ref<T>> AllItems() const {
        std::vector<engine::Ref<T>> all(_pool);
        all.insert(all.end(), _outOfPoolItems.begin(), _outOfPoolItems.end());
        return all;
    }
    const SpawnAction& OnNewItemSpawned() const { return _onItemFirstSpawn; }

private:
    static T* Deref(T* item) { return item; }
    static T* Deref(const engine::Ref<T>& item) { return item.Get(); }
    static bool Contains(const std::vector<engine::Ref<T>>& list, const T& item) {
        for (const auto& r : list)
            if (r.Get() == &item) return true;
        return false;
    }
    static bool Erase(std::vector<engine::Ref<T>>& list, const T& item) {
        for (size_t i = list.size(); i-- > 0;)
            if (list[i].Get() == &item) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        return false;
    }
    static void DropDead(std::vector<engine::Ref<T>>& list) {
        std::erase_if(list, [](const engine::Ref<T>& r) {
            const T* item = r.Get();
            return item == nullptr || item->IsDestroying() || item->gameObject().IsDestroying();
        });
    }
    template <typename F> static void ForEachLive(const std::vector<engine::Ref<T>>& list, F&& f) {
        for (const auto& r : list)
            if (T* item = r.Get()) f(*item);
    }
    void Tell(T& item) {
        if constexpr (std::is_base_of_v<IPoolItem<T>, T>) item.SetPool(this);
    }
    void Forget(T& item) {
        if constexpr (std::is_base_of_v<IPoolItem<T>, T>)
            if (item.GetPool() == this) item.SetPool(nullptr);
    }

    int _maxSize = DEFAULT_SIZE;
    engine::Ref<T> _poolItem;
    engine::Ref<const engine::Prefab> _prefab;
    std::vector<engine::Ref<T>> _pool;
    std::vector<engine::Ref<T>> _outOfPoolItems;
    SpawnAction _onItemFirstSpawn;
    engine::Ref<engine::Transform> _parent;
};

} // namespace quorvel::Runtime
