// An object in a scene: a name, tag, layer, active switch, a Transform and other components.
// Scenes own root objects; a Transform owns its children; a game object owns its components.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Transform;

class GameObject final : public Object {
public:
    // Creates an empty object (with its Transform) at the root of `scene`, or of the active scene.
    static GameObject& Create(std::string name = "GameObject", Scene scene = Scene());
    // Deep copy of `original`'s tree; references inside the tree point into the copy.
    static GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
    // Wakes a freshly made copy of `source` (a tree or a prefab). A copy that, while waking, asks
    // for another copy of the same source would never end: that request throws instead.
    static void WakeCopy(GameObject& copy, const void* source);
    static void RefuseSpawnWhileWaking(const void* source, const std::string& name);

    ~GameObject() override;

    Transform& transform() const { return *_transform; }
    Scene scene() const;

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    void SetLayer(int layer);

    template <typename T, typename... Args> T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T&>(Attach(std::unique_ptr<Component>(new T(std::forward<Args>(args)...))));
    }
    // Takes ownership of a component made elsewhere (content loading, cloning).
    Component& Attach(std::unique_ptr<Component> component);

    template <typename T> T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyed) return t;
        return nullptr;
    }
    template <typename T> bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    template <typename T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyed) out.push_back(t);
        return out;
    }
    // Depth first from this object, parents before children.
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitTree(includeInactive, [&](const GameObject& go) {
            found = go.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitTree(includeInactive, [&](const GameObject& go) {
            for (T* t : go.GetComponents<T>())
                out.push_back(t);
            return true;
        });
        return out;
    }
    // This object, then its parent, up to the root.
    template <typename T> T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* go = this; go; go = go->Parent())
            if (includeInactive || go->_activeInHierarchy)
                if (T* t = go->GetComponent<T>()) return t;
        return nullptr;
    }
    template <typename T> std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const GameObject* go = this; go; go = go->Parent())
            if (includeInactive || go->_activeInHierarchy)
                for (T* t : go->GetComponents<T>())
                    out.push_back(t);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // Lookups over every loaded scene (and the persistent one), in hierarchy order.
    static GameObject* Find(std::string_view path);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    template <typename T> static T* FindObjectOfType(bool includeInactive = false) {
        auto all = FindObjectsOfType<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    template <typename T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        ForEachLoadedRoot([&](GameObject& root) {
            for (T* t : root.GetComponentsInChildren<T>(includeInactive))
                out.push_back(t);
        });
        return out;
    }
    static void ForEachLoadedRoot(const std::function<void(GameObject&)>& fn);

    GameObject* Parent() const;

    // Pre-order walk; `visit` returns false to stop. Inactive subtrees are skipped unless asked.
    // The child list is read afresh at each step, so a visit may add or remove objects.
    void VisitTree(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const;

protected:
    void DestroyNow() override;

private:
    friend class Transform;
    friend class Engine;
    friend class SceneManager;
    friend class Component;
    friend class Behaviour;
    explicit GameObject(std::string name);

    // Recomputes active-in-hierarchy for this subtree and runs the lifecycle calls it implies
    // (once a scene or a copy is fully built); ends the lifecycle of a subtree.
    void RefreshActivation();
    void EndLifecycle();
    void EndOwnLifecycle();
    void RefreshComponent(Component& c);
    void DestroyComponent(Component& c);
    std::unique_ptr<GameObject> DetachFromOwner();

    std::vector<std::unique_ptr<Component>> _components;
    Transform* _transform = nullptr;
    int _sceneHandle = 0;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroyed = false;
    int32_t _endedIndex = -1; // its place in the batch of objects destroyed at the end of a frame
};

template <typename T> T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}

} // namespace engine
