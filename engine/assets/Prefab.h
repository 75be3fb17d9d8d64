// A reusable object tree from a *.prefab.json file. Each instance is built afresh from the file's
// description, so instances are independent and their internal references point inside them.
//
// Content that names a component of a prefab ({"$asset": "weapons/Sword", "component": "Weapon"})
// gets that component on the prefab's template: one copy of the tree, built on first use, that
// never wakes (no Awake, no physics, not found by lookups) and lives until the database or the
// engine goes. Spawn from it with GameObject::Instantiate(component.gameObject()).
#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <memory>

namespace engine {

class AssetDatabase;
class Transform;

class Prefab final : public Asset {
public:
    Prefab();
    ~Prefab() override;

    // Built in `parent`'s scene (or the active scene), awake and enabled when this returns.
    GameObject& Instantiate(Transform* parent = nullptr) const;
    GameObject& Instantiate(const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr) const;

    // The template tree (built now if it is not yet). Throws ContentError if the prefab's file
    // cannot be built.
    GameObject& Template() const;
    template <typename T> T* TemplateComponent() const;

    // The parsed description (an nlohmann::json); owned here, read by the scene builder.
    struct Description;
    const Description& Root() const { return *_root; }
    void SetDescription(std::unique_ptr<Description> root);

private:
    friend class AssetDatabase;
    std::unique_ptr<Description> _root;
    AssetDatabase* _database = nullptr;
    mutable Ref<GameObject> _template;
};

template <typename T> T* Prefab::TemplateComponent() const {
    return Template().GetComponent<T>();
}

} // namespace engine
