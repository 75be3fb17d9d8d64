// A reusable object tree from a *.prefab.json file. Each instance is built afresh from the file's
// description, so instances are independent and their internal references point inside them.
#pragma once

#include "engine/assets/Asset.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <memory>

namespace engine {

class GameObject;
class Transform;

class Prefab final : public Asset {
public:
    Prefab();
    ~Prefab() override;

    // Built in `parent`'s scene (or the active scene), awake and enabled when this returns.
    GameObject& Instantiate(Transform* parent = nullptr) const;
    GameObject& Instantiate(const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr) const;

    // The parsed description (an nlohmann::json); owned here, read by the scene builder.
    struct Description;
    const Description& Root() const { return *_root; }
    void SetDescription(std::unique_ptr<Description> root);

private:
    std::unique_ptr<Description> _root;
};

} // namespace engine
