/*
 * Turns the content folder into live, linked objects. The constructor collects files in sorted
 * order, keeps prefabs as unbuilt descriptions and passes asset files to LoadFiles, which creates
 * the objects, fills their fields and then calls their load hooks. Build settings are read next,
 * because preload paths are checked against the loaded assets, and enabling comes last, with this
 * database already current. _owned keeps the objects alive while _byPath and _enabledOrder hold
 * plain pointers to them. Scene loading is separate: InstallSceneLoading leaves a callback with
 * SceneManager that the destructor takes back.
 */
#include "engine/assets/AssetDatabase.h"

#include "engine/assets/ContentError.h"
#include "engine/assets/ContentReader.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/PrefabDescription.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <set>

namespace engine {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

AssetDatabase* g_current = nullptr;
AssetDatabase* g_sceneLoader = nullptr; // the database the engine's scene loading reads

constexpr std::string_view ASSET_SUFFIX = ".asset.json";
constexpr std::string_view PREFAB_SUFFIX = ".prefab.json";

// The size test comes first because s.size() - suffix.size() is unsigned and would wrap for a name
// shorter than the suffix.
bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Assets may refer to other assets only.
class AssetResolver : public ReferenceResolver {
public:
    explicit AssetResolver(AssetDatabase& db) : _db(db) {}
    Object* ResolveAsset(const std::string& path) override { return _db.FindReferenced(path); }
    // Null makes ContentReader report a dangling reference, so an "$object" or "$id" inside an
    // asset file is an error naming the field.
    Object* ResolveObject(const std::string&) override { return nullptr; }
    Object* ResolveId(int64_t) override { return nullptr; }

private:
    AssetDatabase& _db;
};

} // namespace

// Keyed by the scene path that SceneManager passes to the builder; entries stay until the database
// is destroyed.
struct AssetDatabase::SceneCache {
    std::map<std::string, json> documents;
};

// One asset file on its way through LoadFiles. Made::fields points into document, so the document
// must stay unchanged until the field pass has read it.
struct AssetDatabase::Pending {
    std::string path; // content address
    std::string file; // for messages: content-relative file name
    json document;
    struct Made {
        Asset* asset;
        const json* fields;
        std::string jsonPath;
    };
    std::vector<Made> made;
};

AssetDatabase::AssetDatabase(std::string contentDir, const std::set<std::string>& skipFiles)
    : _contentDir(std::move(contentDir)) {
    std::vector<Pending> files;
    std::vector<fs::path> found;
    if (!fs::is_directory(_contentDir))
        throw ContentError(_contentDir, "", "the content folder does not exist");
    for (auto& entry : fs::recursive_directory_iterator(_contentDir))
        if (entry.is_regular_file()) found.push_back(entry.path());
    // Directory iteration has no defined order; sorting makes the load order, and which bad file
    // is reported first, the same on each run.
    std::sort(found.begin(), found.end());
    for (auto& p : found) {
        // generic_string uses forward slashes on every platform, so addresses and the entries of
        // skipFiles compare equal everywhere.
        std::string rel = fs::relative(p, _contentDir).generic_string();
        if (skipFiles.count(rel)) continue;
        if (EndsWith(rel, ASSET_SUFFIX)) {
            // The address is the relative name without its suffix: "data/Coins.asset.json" has 21
            // characters, the suffix 11, which leaves the 10 of "data/Coins".
            files.push_back({rel.substr(0, rel.size() - ASSET_SUFFIX.size()),
                             rel,
                             SceneFile::ReadJson(p.string(), rel),
                             {}});
        } else if (EndsWith(rel, PREFAB_SUFFIX)) {
            json doc = SceneFile::ReadJson(p.string(), rel);
            if (!doc.is_object() || !doc.contains("root") || doc.size() != 1)
                throw ContentError(rel, "", "a prefab file is an object with a single \"root\"");
            auto prefab = std::make_unique<Prefab>();
            std::string address = rel.substr(0, rel.size() - PREFAB_SUFFIX.size());
            prefab->_path = address;
            prefab->_database = this;
            prefab->SetName(fs::path(address).filename().string());
            auto description = std::make_unique<Prefab::Description>();
            // Only the JSON under "root" is moved into the description here; nothing is built from
            // it yet, so a prefab may refer to assets that are not loaded at this point.
            description->root = std::move(doc["root"]);
            description->file = rel;
            prefab->SetDescription(std::move(description));
            _byPath[address] = prefab.get();
            _owned.push_back(std::move(prefab));
        }
    }
    LoadFiles(files);
    ReadBuildSettings();
    // Assets enabling themselves (settings) may look the database up already.
    AssetDatabase* previous = g_current;
    g_current = this;
    try {
        EnableAll();
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the assets already enabled
        // are disabled here, last first, while _owned still holds them.
        for (auto it = _enabledOrder.rbegin(); it != _enabledOrder.rend(); ++it)
            (*it)->Disable();
        g_current = previous;
        throw;
    }
}

AssetDatabase::~AssetDatabase() {
    // Scene loading must not call into a database that is gone.
    if (g_sceneLoader == this) {
        g_sceneLoader = nullptr;
        if (Engine::Exists()) SceneManager::SetBuilder(nullptr);
    }
    // Runs before the members are destroyed, so a disabling asset can still reach the others, and
    // the ones enabled before it are still enabled.
    for (auto it = _enabledOrder.rbegin(); it != _enabledOrder.rend(); ++it)
        (*it)->Disable();
    if (g_current == this) g_current = nullptr;
}

AssetDatabase* AssetDatabase::Current() {
    return g_current;
}

// A prefab's address gives null here just like an unknown one; callers that accept both kinds use
// FindReferenced.
Asset* AssetDatabase::Find(std::string_view path) const {
    auto it = _byPath.find(path);
    if (it == _byPath.end() || dynamic_cast<Prefab*>(it->second)) return nullptr;
    return it->second;
}

Prefab* AssetDatabase::FindPrefab(std::string_view path) const {
    auto it = _byPath.find(path);
    return it == _byPath.end() ? nullptr : dynamic_cast<Prefab*>(it->second);
}

// Every address holds either an asset or a prefab, so one lookup serves both.
Object* AssetDatabase::FindReferenced(std::string_view path) const {
    auto it = _byPath.find(path);
    return it == _byPath.end() ? nullptr : it->second;
}

void AssetDatabase::LoadFiles(std::vector<Pending>& files) {
    // Checks one asset node, creates its object and registers it under its address. An empty
    // jsonPath marks the top-level node, which may not have a "name" because its name comes from
    // the file.
    auto create = [&](Pending& file, const json& node, const std::string& jsonPath,
                      const std::string& address, const std::string& name) -> Asset& {
        if (!node.is_object()) throw ContentError(file.file, jsonPath, "expected an asset object");
        for (auto& [key, _] : node.items())
            if (key != "type" && key != "fields" && key != "children" && (key != "name" || jsonPath.empty()))
                throw ContentError(file.file, JsonPathAppend(jsonPath, key), "unknown member '" + key + "'");
        auto t = node.find("type");
        if (t == node.end() || !t->is_string())
            throw ContentError(file.file, jsonPath, "an asset needs a \"type\"");
        const TypeInfo* type = TypeRegistry::Find(t->get<std::string>());
        if (!type)
            throw ContentError(file.file, JsonPathAppend(jsonPath, "type"),
                               "unknown type '" + t->get<std::string>() + "'");
        // Prefab passes the IsA test but is refused by name, since prefabs come from their own
        // kind of file and need a description.
        if (!type->IsA(*reflection::TypeOf<Asset>()) || type == reflection::TypeOf<Prefab>())
            throw ContentError(file.file, JsonPathAppend(jsonPath, "type"),
                               "'" + type->Name() + "' is not an asset type");
        std::unique_ptr<Object> made = type->CreateObject();
        if (!made)
            throw ContentError(file.file, JsonPathAppend(jsonPath, "type"),
                               "'" + type->Name() + "' is abstract");
        // The IsA check above is what makes this downcast valid. Ownership moves to _owned, and
        // the map keeps a plain pointer.
        auto* asset = static_cast<Asset*>(made.release());
        _owned.emplace_back(asset);
        asset->_path = address;
        asset->SetName(name);
        _byPath[address] = asset;
        // Fields are only noted here and read in the second pass. An asset without "fields" gets
        // no entry and keeps its constructed values.
        if (auto f = node.find("fields"); f != node.end())
            file.made.push_back({asset, &*f, JsonPathAppend(jsonPath, "fields")});
        return *asset;
    };

    // Pass 1: every asset exists before any field is read, so references may point anywhere.
    for (Pending& file : files) {
        Asset& parent = create(file, file.document, "", file.path, fs::path(file.path).filename().string());
        auto children = file.document.find("children");
        if (children == file.document.end()) continue;
        if (!children->is_array())
            throw ContentError(file.file, "/children", "expected an array of child assets");
        std::set<std::string> names;
        for (size_t i = 0; i < children->size(); ++i) {
            const json& c = (*children)[i];
            std::string cp = JsonPathAppend("/children", i);
            auto n = c.is_object() ? c.find("name") : c.end();
            // The name is checked before create runs because the child's address is built from it.
            if (n == c.end() || !n->is_string() || n->get<std::string>().empty())
                throw ContentError(file.file, cp, "a child asset needs a \"name\"");
            std::string name = n->get<std::string>();
            // Two children with one name would share an address, and the second would replace the
            // first in _byPath.
            if (!names.insert(name).second)
                throw ContentError(file.file, JsonPathAppend(cp, "name"),
                                   "duplicate child name '" + name + "'");
            // Child "Coins" of "data/Currencies" is registered as "data/Currencies#Coins", while
            // its error path uses its position, such as /children/0.
            Asset& child = create(file, c, cp, file.path + "#" + name, name);
            child._parent = &parent;
            parent._children.push_back(&child);
        }
    }
    // Pass 2: fields.
    AssetResolver resolver(*this);
    for (Pending& file : files) {
        ContentReader reader(file.file, resolver);
        try {
            for (auto& m : file.made)
                reader.ReadFields(*m.fields, *TypeRegistry::Of(*m.asset), m.asset, true, m.jsonPath);
        } catch (const json::exception& e) {
            throw ContentError(file.file, "", std::string("unreadable JSON: ") + e.what());
        }
    }
    // Hooks wait until the fields of the whole batch are read, so they may follow references into
    // other files. Children go before their parent, which can then rely on them being ready.
    for (Pending& file : files) {
        Asset* top = Find(file.path);
        for (Asset* a : top->_children)
            a->OnAfterDeserialize();
        if (!top->_children.empty()) top->OnChildrenLoaded(top->_children);
        top->OnAfterDeserialize();
    }
}

void AssetDatabase::ReadBuildSettings() {
    fs::path buildFile = fs::path(_contentDir) / "build.json";
    // The build file is optional; without it both lists stay empty and assets are enabled in
    // address order.
    if (!fs::exists(buildFile)) return;
    json doc = SceneFile::ReadJson(buildFile.string(), "build.json");
    if (!doc.is_object()) throw ContentError("build.json", "", "expected an object");
    for (auto& [key, value] : doc.items()) {
        if (key != "scenes" && key != "preload")
            throw ContentError("build.json", "/" + key, "unknown member '" + key + "'");
        if (!value.is_array()) throw ContentError("build.json", "/" + key, "expected an array of paths");
        // A fresh set for each list, so duplicates are refused within "scenes" or within "preload"
        // but not between the two.
        std::set<std::string> listed;
        for (size_t i = 0; i < value.size(); ++i) {
            std::string p = JsonPathAppend("/" + key, i);
            if (!value[i].is_string()) throw ContentError("build.json", p, "expected a path");
            std::string path = value[i].get<std::string>();
            // A scene listed twice has two build indices; the game would only ever load the first.
            if (!listed.insert(path).second)
                throw ContentError("build.json", p, "'" + path + "' is listed twice");
            if (key == "scenes") {
                // Scenes are only checked for existence; their JSON is read when the scene is
                // first built.
                if (!fs::is_regular_file(fs::path(_contentDir) / path))
                    throw ContentError("build.json", p, "no scene file '" + path + "'");
                _build.scenes.push_back(path);
            } else {
                // Needs the assets to be registered already. Find skips prefabs, so a prefab path
                // is refused as well.
                if (!Find(path))
                    throw ContentError("build.json", p, "dangling reference: no asset '" + path + "'");
                _build.preload.push_back(path);
            }
        }
    }
}

// Enables the preload list in file order, then the rest in the map's address order. Preloaded
// assets turn up again in the second loop, and the IsEnabled test keeps them from entering
// _enabledOrder twice. An asset is recorded only after its Enable has returned.
void AssetDatabase::EnableAll() {
    auto enable = [&](Asset* a) {
        if (a->IsEnabled()) return;
        a->Enable();
        _enabledOrder.push_back(a);
    };
    for (auto& path : _build.preload)
        enable(Find(path));
    for (auto& [path, asset] : _byPath)
        enable(asset);
}

void AssetDatabase::InstallSceneLoading() {
    SceneManager::SetBuildList(_build.scenes);
    if (!_sceneCache) _sceneCache = std::make_unique<SceneCache>();
    g_sceneLoader = this;
    // The callback captures this, so it must not outlive the database; g_sceneLoader lets the
    // destructor see whether the installed callback is its own. The first load of a path reads the
    // file and later ones reuse the parsed document.
    SceneManager::SetBuilder([this](Scene scene, const std::string& path) {
        auto& documents = _sceneCache->documents;
        auto it = documents.find(path);
        if (it == documents.end())
            it = documents.emplace(path, SceneFile::ReadJson((fs::path(_contentDir) / path).string(), path))
                     .first;
        SceneFile::Build(scene, it->second, path, this);
    });
}

Asset& AssetDatabase::LoadAssetText(const std::string& path, const std::string& jsonText) {
    std::vector<Pending> files;
    std::string file = path + std::string(ASSET_SUFFIX);
    files.push_back({path, file, SceneFile::ParseJson(jsonText, file), {}});
    // LoadFiles appends to _owned, so the new assets are those from this index on: with 10 owned
    // and a file holding two children, they are 10 (the parent), 11 and 12, enabled in that order.
    size_t before = _owned.size();
    LoadFiles(files);
    for (size_t i = before; i < _owned.size(); ++i) {
        _owned[i]->Enable();
        _enabledOrder.push_back(_owned[i].get());
    }
    // If the address was taken before, it now leads to the new asset; the old one stays owned, so
    // pointers to it remain valid.
    return *Find(path);
}

} // namespace engine
