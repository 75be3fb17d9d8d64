// Loads the content folder: every *.asset.json (assets and their nested children) and every
// *.prefab.json, and reads content/build.json (the scene build list and the assets preloaded
// before the first scene). Assets are addressed by their path below the content folder without
// the suffix ("data/Coins"), children as "path#childName". The database owns them for the run.
#pragma once

#include "engine/assets/Asset.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Prefab;

struct BuildSettings {
    std::vector<std::string> scenes;  // content-relative scene paths; the first is the init scene
    std::vector<std::string> preload; // asset paths enabled, in this order, before all others
};

class AssetDatabase {
public:
    // Loads every asset and prefab under `contentDir`. Throws ContentError on the first bad file;
    // nothing is kept from a failed load.
    explicit AssetDatabase(std::string contentDir, const std::set<std::string>& skipFiles = {});
    ~AssetDatabase(); // disables every asset, last enabled first
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    static AssetDatabase* Current();

    const std::string& ContentDir() const { return _contentDir; }
    const BuildSettings& Build() const { return _build; }

    Asset* Find(std::string_view path) const;
    template <typename T> T* Find(std::string_view path) const { return dynamic_cast<T*>(Find(path)); }
    Prefab* FindPrefab(std::string_view path) const;
    // What a content reference {"$asset": path} names: the asset at that path, else the prefab.
    Object* FindReferenced(std::string_view path) const;
    template <typename T> std::vector<T*> FindAll() const {
        std::vector<T*> out;
        for (auto& [path, asset] : _byPath)
            if (auto* t = dynamic_cast<T*>(asset)) out.push_back(t);
        return out;
    }
    size_t Count() const { return _byPath.size(); }

    // Hands the build list to the engine and makes scene loading read this content.
    void InstallSceneLoading();
    // Reads one more asset file (for tests and tools); its path is relative to the content folder.
    Asset& LoadAssetText(const std::string& path, const std::string& jsonText);

private:
    struct Pending;
    void LoadFiles(std::vector<Pending>& files);
    void ReadBuildSettings();
    void EnableAll();

    std::string _contentDir;
    BuildSettings _build;
    std::vector<std::unique_ptr<Asset>> _owned;
    std::map<std::string, Asset*, std::less<>> _byPath;
    std::vector<Asset*> _enabledOrder;
    // Scene files parsed once: a level restarted or reloaded is built again without reading disk.
    struct SceneCache;
    std::unique_ptr<SceneCache> _sceneCache;
};

} // namespace engine
