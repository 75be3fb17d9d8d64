#include "tools/contentcheck/ContentCheck.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/ContentReader.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "foundation/identity/SaveID.h"

#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string_view>
#include <unordered_set>

namespace contentcheck {
namespace {

using engine::Asset;
using engine::TypeInfo;
using engine::TypeRegistry;

class Checker {
public:
    Checker(Report& report, engine::LogCapture& log) : _report(report), _log(log) {}

    void Problem(std::string line) { _report.problems.push_back(std::move(line)); }

    // Error lines the engine logged (exceptions in entry points, assets that could not load).
    void DrainLog(const std::string& where, const char* during = "loading") {
        for (auto& line : _log.Lines())
            if (line.level == engine::LogLevel::Error) {
                _logged.push_back({_report.problems.size(), line.message});
                Problem(where + ": error while " + during + ": " + line.message);
            }
        _log.Clear();
    }

    // A scene that loads another (the init scene loading the start scenes) logs that scene's
    // failure too; the failure is reported once, at the scene it belongs to.
    void DropEchoes() {
        std::unordered_set<std::string_view> own;
        std::vector<bool> echo(_report.problems.size(), false);
        for (const Logged& l : _logged)
            echo[l.index] = true;
        for (size_t i = 0; i < _report.problems.size(); ++i)
            if (!echo[i]) own.insert(_report.problems[i]);
        std::vector<bool> drop(_report.problems.size(), false);
        for (const Logged& l : _logged)
            for (size_t at = l.message.find(": "); at != std::string::npos; at = l.message.find(": ", at + 1))
                if (own.count(std::string_view(l.message).substr(at + 2))) {
                    drop[l.index] = true;
                    break;
                }
        std::vector<std::string> kept;
        for (size_t i = 0; i < _report.problems.size(); ++i)
            if (!drop[i]) kept.push_back(std::move(_report.problems[i]));
        _report.problems = std::move(kept);
        _logged.clear();
    }

    // The file and JSON pointer of a field of an asset (top-level or a child in its file).
    static std::string Where(const Asset& asset, const std::string& fieldPointer) {
        if (const Asset* parent = asset.Parent()) {
            const auto& children = parent->Children();
            size_t index = 0;
            while (index < children.size() && children[index] != &asset)
                ++index;
            return parent->Path() + ".asset.json: " + engine::JsonPathAppend("/children", index) + "/fields" +
                   fieldPointer;
        }
        return asset.Path() + ".asset.json: /fields" + fieldPointer;
    }

    // Loading a level goes through its handle's build path; one outside the build list fails then.
    // Each asset of the type registered as `typeName` (none if no library registers it).
    template <typename F>
    static void ForEachAssetOf(const engine::AssetDatabase& db, const char* typeName, F&& fn) {
        const TypeInfo* wanted = TypeRegistry::Find(typeName);
        if (!wanted) return;
        for (Asset* asset : db.FindAll<Asset>())
            if (const TypeInfo* type = TypeRegistry::Of(*asset); type && type->IsA(*wanted))
                fn(*asset, *type);
    }

    void SceneHandles(const engine::AssetDatabase& db) {
        ForEachAssetOf(db, "SceneHandle", [&](Asset& asset, const TypeInfo& type) {
            const TypeInfo* declaring = nullptr;
            const engine::FieldInfo* field = type.FindField("_buildPath", &declaring);
            if (!field || field->type->cppType != typeid(std::string)) return;
            const auto& path = *static_cast<const std::string*>(field->address(declaring->Self(asset)));
            if (engine::SceneManager::BuildIndexOf(path) < 0)
                Problem(Where(asset, "/_buildPath") + ": the scene '" + path +
                        "' is not in build.json's scenes, so loading it would fail");
        });
    }

    // A save keeps its entries by key: two entries with one key make every save of it fail.
    void SaveKeys(const engine::AssetDatabase& db) {
        ForEachAssetOf(db, "AdaptableGenericSave", [&](Asset& asset, const TypeInfo& type) {
            std::map<std::string, std::string> seen; // key -> pointer of its first entry
            type.ForEachField([&](const TypeInfo& declaring, const engine::FieldInfo& f) {
                const engine::FieldType& list = *f.type;
                if (list.kind != engine::FieldKind::List || list.element->kind != engine::FieldKind::Record)
                    return;
                const TypeInfo& entryType = *list.element->record();
                const engine::FieldInfo* key = entryType.FindField("key");
                if (!key || key->type->cppType != typeid(quorvel::Runtime::SaveID)) return;
                void* value = f.address(declaring.Self(asset));
                for (size_t i = 0, n = list.size(value); i < n; ++i) {
                    auto* id = static_cast<const quorvel::Runtime::SaveID*>(key->address(list.at(value, i)));
                    std::string pointer =
                        engine::JsonPathAppend(engine::JsonPathAppend("/" + f.name, i), "key");
                    auto [it, fresh] = seen.emplace(id->ToString(), pointer);
                    if (!fresh)
                        Problem(Where(asset, pointer) + ": the key '" + id->ToString() +
                                "' is also used at " + it->second + ", so every save of it would fail");
                }
            });
        });
    }

    // A joint holds its own object's rigid body; without one the physics has nothing to join.
    void Joints(const engine::GameObject& root, const std::string& where) {
        const TypeInfo* jointType = TypeRegistry::Find("Joint");
        const TypeInfo* bodyType = TypeRegistry::Find("Rigidbody");
        if (!jointType || !bodyType) return;
        root.VisitTree(true, [&](const engine::GameObject& go) {
            bool hasBody = false;
            const TypeInfo* joint = nullptr;
            for (auto& c : go.Components()) {
                const TypeInfo* t = TypeRegistry::Of(*c);
                if (!t) continue;
                if (t->IsA(*bodyType)) hasBody = true;
                if (t->IsA(*jointType) && !joint) joint = t;
            }
            if (joint && !hasBody)
                Problem(where + ": object '" + PathOf(go) + "': its " + joint->Name() +
                        " has no Rigidbody on its object");
            return true;
        });
    }

    static std::string PathOf(const engine::GameObject& go) {
        std::string path = go.Name();
        for (const engine::GameObject* p = go.Parent(); p; p = p->Parent())
            path = p->Name() + "/" + path;
        return path;
    }

private:
    struct Logged {
        size_t index; // into the report's problems
        std::string message;
    };
    Report& _report;
    engine::LogCapture& _log;
    std::vector<Logged> _logged;
};

void Run(const std::string& dir, Checker& check, std::unique_ptr<engine::AssetDatabase>& db, Report& report) {
    // Each bad file stops its own load: leave it out and try again, so every bad file is reported.
    std::set<std::string> skipped;
    while (!db) {
        try {
            db = std::make_unique<engine::AssetDatabase>(dir, skipped);
        } catch (const engine::ContentError& e) {
            check.Problem(e.what());
            // A problem that leaving its file out cannot get past (the folder itself) ends the search.
            if (e.File().empty() || e.File() == dir || !skipped.insert(e.File()).second) break;
        } catch (const std::exception& e) {
            check.Problem(dir + ": " + e.what());
            break;
        }
    }
    if (!db) return;
    report.assets = db->Count();
    report.scenes = db->Build().scenes.size();
    check.DrainLog("assets");

    db->InstallSceneLoading();
    if (db->Build().scenes.empty())
        check.Problem("build.json: /scenes: no scenes, so the game has nothing to start");
    check.SceneHandles(*db);
    check.SaveKeys(*db);

    for (const std::string& scene : db->Build().scenes) {
        try {
            engine::Scene loaded = engine::SceneManager::LoadScene(scene, engine::LoadSceneMode::Single);
            for (engine::GameObject* root : loaded.GetRootGameObjects())
                check.Joints(*root, scene);
        } catch (const std::exception& e) {
            check.Problem(e.what());
        }
        check.DrainLog(scene);
    }

    // Every prefab, used by a scene or not, is built once as its template.
    for (engine::Prefab* prefab : db->FindAll<engine::Prefab>()) {
        const std::string file = prefab->Path() + ".prefab.json";
        try {
            check.Joints(prefab->Template(), file);
        } catch (const std::exception& e) {
            check.Problem(e.what());
        }
        check.DrainLog(file);
    }
}

} // namespace

Report Check(const std::string& dir) {
    Report report;
    engine::LogCapture log; // components may log while they are tried; only errors are problems
    Checker check(report, log);
    // Content may save when the run ends (autosave on quit): into a folder of its own, never the player's.
    std::error_code ec;
    const std::filesystem::path data =
        std::filesystem::temp_directory_path(ec) / ("contentcheck-" + std::to_string(std::random_device{}()));
    const std::string previousData = engine::Application::PersistentDataPath();
    engine::Application::SetPersistentDataPath(data.string());
    {
        engine::Engine engine;
        std::unique_ptr<engine::AssetDatabase> db;
        Run(dir, check, db, report);
        // The scenes go while the assets they use are still here.
        engine.ShutdownWithoutQuit();
    }
    check.DrainLog("content", "closing");
    check.DropEchoes();
    engine::Application::SetPersistentDataPath(previousData);
    std::filesystem::remove_all(data, ec);
    return report;
}

} // namespace contentcheck
