// How game code names a scene: its stable GUID (what save data remembers), its path in the
// engine's build list (what gets loaded), the context that comes on while it is active, its
// passages for the world graph and optional properties (display name, icon).
//
// In content the passages and the properties are the handle's child assets, in file order.
#pragma once

#include "engine/core/Reflection.h"
#include "foundation/assets/NestedAssetParent.h"
#include "foundation/identity/SaveID.h"
#include "scenes/BaseDataProperty.h"
#include "foundation/identity/IGUID.h"
#include "scenes/SceneContext.h"
#include "scenes/SceneHandlePassage.h"
#include "scenes/SceneHandleProperty.h"

#include <string>
#include <vector>

namespace quorvel::Runtime::SceneManagement {

class SceneHandle : public NestedAssetParent<SceneHandleProperty>, public IGUID {
public:
    std::string GetGUID() const override { return _guid.ToString(); }
    const SaveID& Guid() const { return _guid; }

    const std::vector<engine::Ref<SceneHandlePassage>>& Passages() const { return _passages; }
    // The build path (Path() stays the asset's content address).
    const std::string& BuildPath() const { return _buildPath; }
    // Whether the scene is in the build list; a handle without it never matches a scene path.
    bool HasReference() const { return _buildHasRefernece; }
    SceneContext* Context() const { return _sceneContext.Get(); }
    operator const std::string&() const { return _buildPath; }

    // The first property that is a T (or derives from it).
    template <typename T> bool TryGetProperty(T*& property) const {
        for (const auto& child : Childs())
            if (auto* t = dynamic_cast<T*>(child.Get())) {
                property = t;
                return true;
            }
        property = nullptr;
        return false;
    }
    // Every property that is a T, in child order, as a new list.
    template <typename T> bool TryGetProperties(std::vector<T*>& properties) const {
        properties.clear();
        for (const auto& child : Childs())
            if (auto* t = dynamic_cast<T*>(child.Get())) properties.push_back(t);
        return !properties.empty();
    }
    bool TryGetBaseData(BaseDataProperty*& data) const { return TryGetProperty(data); }

    // Passages go to Passages() and learn their owner; everything else must be a property.
    void OnChildrenLoaded(const std::vector<engine::Asset*>& children) override;

private:
    QUORVEL_REFLECTED
    SaveID _guid;
    std::string _buildPath;
    bool _buildHasRefernece = false;
    engine::Ref<SceneContext> _sceneContext;
    std::vector<engine::Ref<SceneHandlePassage>> _passages;
};

} // namespace quorvel::Runtime::SceneManagement
