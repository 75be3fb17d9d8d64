// Filling component fields on first need: from the object itself, or from it and its children.
// A field that is already set is left alone.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <vector>

namespace quorvel::Extensions {

class ComponentExt {
public:
    template <typename T>
    static engine::Ref<T>& Cache(engine::Ref<T>& component, const engine::GameObject& object) {
        if (!component) component = object.GetComponent<T>();
        return component;
    }
    template <typename T>
    static engine::Ref<T>& CacheInChildrens(engine::Ref<T>& component, const engine::GameObject& object) {
        if (!component) component = object.GetComponentInChildren<T>();
        return component;
    }
    // Fills an empty list with every such component of the object and its children, inactive ones
    // included; true when the list holds any.
    template <typename T>
    static bool CacheInChildrens(std::vector<engine::Ref<T>>& components, const engine::GameObject& object) {
        if (components.empty())
            for (T* c : object.GetComponentsInChildren<T>(true))
                components.emplace_back(c);
        return !components.empty();
    }
};

} // namespace quorvel::Extensions
