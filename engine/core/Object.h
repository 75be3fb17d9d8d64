// Base of everything the engine hands out by reference: game objects, components, assets.
// An object is reached through Ref<T>, a weak handle that reads as empty once the object is
// destroyed, so a destroyed object counts as unset everywhere.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

namespace engine {

class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    int32_t GetInstanceID() const { return _instanceId; }
    // True once Destroy was asked for (the object itself goes at the end of the frame).
    bool IsDestroying() const { return _destroying; }

    // Deferred to the end of the frame (or `delay` seconds of scaled time later).
    static void Destroy(Object* object, float delay = 0.0f);
    static void DestroyImmediate(Object* object);
    // Keeps a game object (the root of the given object's tree) alive across single-mode loads.
    static void DontDestroyOnLoad(Object* object);

    // Slot bookkeeping used by Ref<T>; see ObjectTable.
    uint32_t Slot() const { return _slot; }
    uint32_t Generation() const { return _generation; }

protected:
    explicit Object(std::string name = {});
    // Called by Destroy/DestroyImmediate on the concrete kind (game object, component, asset).
    virtual void DestroyNow() { delete this; }
    void MarkDestroying() { _destroying = true; }

private:
    friend class Engine;
    // Gives up the slot before the object is deleted: Refs to it read as empty from now on.
    void Retire();
    std::string _name;
    int32_t _instanceId;
    uint32_t _slot;
    uint32_t _generation;
    bool _destroying = false;
};

// Versioned slot table: a Ref stores (slot, generation); the slot's generation moves on when
// its object dies, so a stale Ref finds a different generation and reads as empty.
class ObjectTable {
public:
    static Object* Find(uint32_t slot, uint32_t generation);
    static void Register(Object* object, uint32_t& slot, uint32_t& generation);
    static void Release(uint32_t slot);
    static size_t LiveCount();
};

template <typename T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) {
            _slot = object->Slot();
            _generation = object->Generation();
            _ptr = object;
        }
    }
    Ref(T& object) : Ref(&object) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const {
        if (_generation == 0) return nullptr;
        return ObjectTable::Find(_slot, _generation) ? _ptr : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool Empty() const { return Get() == nullptr; }
    void Reset() { *this = Ref(); }

    // Two handles are equal when they name the same live object, or are both empty.
    template <typename U> bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
    }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    uint32_t _slot = 0;
    uint32_t _generation = 0;
    T* _ptr = nullptr;
};

} // namespace engine
