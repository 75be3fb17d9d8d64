// A data asset: settings, data objects, event objects, items, graphs. Assets are loaded from
// content, live for the whole run and are shared by reference. An asset is enabled when it is
// loaded (which is how settings assets register themselves) and disabled when the run ends.
#pragma once

#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace engine {

class Asset : public Object {
public:
    ~Asset() override;

    // Content address: "data/Coins" for data/Coins.asset.json, "data/Currencies#Coins" for a child.
    const std::string& Path() const { return _path; }
    // The asset that holds this one in its file, or null for a top-level asset.
    Asset* Parent() const { return _parent; }
    const std::vector<Asset*>& Children() const { return _children; }
    bool IsEnabled() const { return _enabled; }

    // Hooks, called by the asset database.
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // After the fields of this asset (and its children) are read, before anyone is enabled.
    virtual void OnAfterDeserialize() {}
    // A parent learns its children, in file order, once they are all read.
    virtual void OnChildrenLoaded(const std::vector<Asset*>& children) { (void)children; }

    void Enable();
    void Disable();

protected:
    Asset() = default;
    // Assets belong to the database for the whole run.
    void DestroyNow() override;

private:
    friend class AssetDatabase;
    std::string _path;
    Asset* _parent = nullptr;
    std::vector<Asset*> _children;
    bool _enabled = false;
};

} // namespace engine
