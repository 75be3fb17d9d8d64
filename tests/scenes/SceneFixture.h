// A small world written as real content for each test: scene handles (GUID "guid-<Name>", build
// path "scenes/<Name>.scene.json", passages Entry, Exit and Side), graphs, the settings asset,
// the level data objects and event objects, an init scene with the scene manager and its
// modules, and one scene file per handle. The engine runs it frame by frame at a fixed step.
#pragma once

#include "TestTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "scenes/SceneHandle.h"
#include "scenes/WorldGraphManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace scenetest {

using nlohmann::json;

// Gathers test content as JSON in memory, writes it to a temporary directory and runs the engine
// on it. Small helpers build the references between documents, ContentWriter keeps the documents
// in a map, and WriteLevelWorld fills that map with the level world. SceneTest ties this together:
// Load puts the map on disk and opens the asset database on it, Boot does the same for the level
// world and then opens the init scene, and Frames moves time on. Content has to be in the map
// before Load, because later changes to the map do not reach the disk.
inline json AssetRef(const std::string& path) {
    return {{"$asset", path}};
}
inline json Passage(const std::string& handle, const std::string& passage = "Entry") {
    return AssetRef("handles/" + handle + "#" + passage);
}
inline std::string ScenePath(const std::string& name) {
    return "scenes/" + name + ".scene.json";
}

// A node of a graph: its handle and where its connections lead, in order: "B" goes from the
// node's Exit to B's Entry, "Side>B" from its Side.
struct NodeSpec {
    std::string handle;
    std::vector<std::string> leadsTo;
};

// Owns one temporary directory for its lifetime. Copying is disabled because two writers with the
// same directory would each delete it.
class ContentWriter {
public:
    ContentWriter() {
        // The process id keeps test processes running side by side apart, and the counter
        // separates writers within one process. A directory left behind under a reused process id
        // is emptied before use.
        static int counter = 0;
        _dir = std::filesystem::temp_directory_path() /
               ("quorvel-scenes-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
    }
    ~ContentWriter() { std::filesystem::remove_all(_dir); }
    ContentWriter(const ContentWriter&) = delete;
    ContentWriter& operator=(const ContentWriter&) = delete;

    std::string Dir() const { return _dir.string(); }
    // Keyed by path relative to the directory. Assigning a path again replaces the document, so a
    // test can override part of a prepared world as long as it does so before Write.
    std::map<std::string, json> files;

    void Handle(const std::string& name, bool inBuild = true, const std::string& context = "",
                json properties = json::array()) {
        json fields = {{"_guid", {{"idType", "GUID"}, {"_GUID", "guid-" + name}}},
                       {"_buildPath", ScenePath(name)},
                       {"_buildHasRefernece", inBuild}};
        // Left out when empty, so the handle has no context reference at all rather than one with
        // an empty path.
        if (!context.empty()) fields["_sceneContext"] = AssetRef(context);
        json children = json::array({{{"name", "Entry"}, {"type", "SceneHandlePassage"}},
                                     {{"name", "Exit"}, {"type", "SceneHandlePassage"}},
                                     {{"name", "Side"}, {"type", "SceneHandlePassage"}}});
        // Properties follow the three passages, so the first one given is child 3. Tests that
        // check a JSON path in an error count on this order.
        for (auto& p : properties)
            children.push_back(p);
        files["handles/" + name + ".asset.json"] = {
            {"type", "SceneHandle"}, {"fields", fields}, {"children", children}};
    }
    // Each connection goes from the node's Exit to the target's Entry.
    void Graph(const std::string& name, const std::string& entry, const std::vector<NodeSpec>& nodes) {
        json list = json::array();
        for (const NodeSpec& n : nodes) {
            json connections = json::array();
            for (const std::string& to : n.leadsTo) {
                // "Side>B" splits at index 4 into from "Side" and target "B"; a plain "B" has no
                // '>' and becomes from "Exit" and target "B". The target passage is Entry in both
                // forms.
                size_t split = to.find('>');
                std::string from = split == std::string::npos ? "Exit" : to.substr(0, split);
                std::string target = split == std::string::npos ? to : to.substr(split + 1);
                connections.push_back({{"_from", Passage(n.handle, from)}, {"_to", Passage(target)}});
            }
            // An empty handle name writes a null scene handle, which lets a test describe a node
            // that has no scene.
            list.push_back(
                {{"_sceneHandle", n.handle.empty() ? json(nullptr) : AssetRef("handles/" + n.handle)},
                 {"_connections", connections}});
        }
        json fields = {{"_nodes", list}};
        // An empty entry leaves the graph without an entry node; otherwise the entry is the Entry
        // passage of the named handle.
        if (!entry.empty()) fields["_entryNode"] = {{"_connection", Passage(entry)}};
        files["graphs/" + name + ".asset.json"] = {{"type", "WorldGraphObject"}, {"fields", fields}};
    }
    void Scene(const std::string& name, json objects) { files[ScenePath(name)] = {{"objects", objects}}; }
    void Build(const std::vector<std::string>& sceneNames, const std::vector<std::string>& preload) {
        json scenes = json::array();
        for (auto& n : sceneNames)
            scenes.push_back(ScenePath(n));
        files["build.json"] = {{"scenes", scenes}, {"preload", preload}};
    }
    void Write() const {
        for (auto& [name, doc] : files) {
            auto path = _dir / name;
            // Keys contain folders such as "handles/", and an output stream does not create them,
            // so the parent directory has to exist first. The temporary stream closes at the end
            // of its statement, which flushes the file before the next one.
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path) << doc.dump(2);
        }
    }

private:
    std::filesystem::path _dir;
};

// What the level world may vary.
struct WorldOptions {
    // Becomes the starting value of the "Next" data object, as if an earlier run had stored it.
    // Empty by default.
    std::string savedNextGUID;
    bool useGraph = true;
    // When false, the settings carry no _currentGraph field, although the "Levels" graph file is
    // still written.
    bool currentGraph = true;
    // StartScene connects Init to Start, InitOnly writes a graph with the Init node alone, and
    // Unset writes that same lone graph but leaves the settings without a reference to it.
    enum class Init { StartScene, InitOnly, Unset } initGraph = Init::StartScene;
};

// Levels L1 -> L2 -> L3 -> back to L1, and Dead, a level without a connection.
inline const std::vector<std::string> LEVELS = {"L1", "L2", "L3", "Dead"};

// Fills the writer's map and touches no files, so a caller can still change documents before Load.
// The names used here (Init, Start, the levels, Probe, Levels, Hidden) are what the tests look up,
// so renaming one means changing them too.
inline void WriteLevelWorld(ContentWriter& c, const WorldOptions& o) {
    json contexts = json::array();
    for (auto& l : LEVELS)
        contexts.push_back({{"name", l}, {"type", "SceneContext"}});
    c.files["contexts/All.asset.json"] = {{"type", "IdentifiersContainer"}, {"children", contexts}};
    c.Handle("Init");
    c.Handle("Start");
    // Each level gets its own context, which is how tests can tell from context changes which
    // level is active. Init and Start are written without one.
    for (auto& l : LEVELS)
        c.Handle(l, true, "contexts/All#" + l);
    if (o.initGraph == WorldOptions::Init::StartScene)
        c.Graph("Init", "Init", {{"Init", {"Start"}}, {"Start", {}}});
    else
        c.Graph("Init", "Init", {{"Init", {}}});
    c.Graph("Levels", "L1", {{"L1", {"L2"}}, {"L2", {"L3"}}, {"L3", {"L1"}}, {"Dead", {}}});

    json settings = {{"_useGraph", o.useGraph}};
    if (o.initGraph != WorldOptions::Init::Unset) settings["_initGraph"] = AssetRef("graphs/Init");
    if (o.currentGraph) settings["_currentGraph"] = AssetRef("graphs/Levels");
    c.files["settings/Scenes.asset.json"] = {{"type", "WorldGraphProjectSettings"}, {"fields", settings}};

    c.files["data/Level.asset.json"] = {
        {"type", "DataObjectContainer"},
        {"children",
         {{{"name", "Current"}, {"type", "StringObject"}, {"fields", {{"_value", ""}}}},
          {{"name", "Next"}, {"type", "StringObject"}, {"fields", {{"_value", o.savedNextGUID}}}},
          {{"name", "Completed"}, {"type", "IntObject"}, {"fields", {{"_value", 0}}}}}}};
    json events = json::array();
    for (const char* e : {"BeforeLoad", "AfterLoad", "BeforeRestart", "BeforeCompletion", "AfterCompletion"})
        events.push_back({{"name", e}, {"type", "EventObject"}});
    c.files["events/Flow.asset.json"] = {{"type", "EventObjectContainer"}, {"children", events}};

    // Wraps a data object path as a reference of type "DataObject": "Next" becomes a reference to
    // "data/Level#Next".
    auto data = [](const char* n) {
        return json{{"_referenceType", "DataObject"},
                    {"_dataObject", AssetRef(std::string("data/Level#") + n)}};
    };
    json references = {{"currentLevelGUID", data("Current")},
                       {"nextLevelGUID", data("Next")},
                       {"completedLevelsCount", data("Completed")},
                       {"beforeLevelLoad", AssetRef("events/Flow#BeforeLoad")},
                       {"afterLevelLoad", AssetRef("events/Flow#AfterLoad")},
                       {"beforeLevelRestart", AssetRef("events/Flow#BeforeRestart")},
                       {"beforeLevelCompletion", AssetRef("events/Flow#BeforeCompletion")},
                       {"afterLevelCompletion", AssetRef("events/Flow#AfterCompletion")}};
    auto probe = [](const char* label) {
        return json::array({{{"type", "ProbeModule"}, {"fields", {{"_label", label}}}}});
    };
    // The order of the children matters: Probe stands before Levels, so it shows how far start-up
    // came when Levels fails. Hidden is inactive and carries a probe of its own, which would show
    // up in the journal if inactive modules were picked up.
    c.Scene(
        "Init",
        json::array(
            {{{"name", "SceneManager"},
              {"components", json::array({{{"type", "SceneManager"}}})},
              {"children",
               json::array({{{"name", "Probe"}, {"components", probe("probe")}},
                            {{"name", "Levels"},
                             {"components", json::array({{{"type", "WorldGraphManager"},
                                                          {"fields", {{"_references", references}}}}})}},
                            {{"name", "Hidden"}, {"active", false}, {"components", probe("hidden")}}})}}}));
    std::vector<std::string> scenes = {"Init", "Start"};
    c.Scene("Start", json::array({{{"name", "Start root"}}}));
    for (auto& l : LEVELS) {
        c.Scene(l, json::array({{{"name", l + " root"}}}));
        scenes.push_back(l);
    }
    // The build list comes out as Init, Start, L1, L2, L3, Dead. The settings asset is preloaded.
    c.Build(scenes, {"settings/Scenes"});
}

class SceneTest : public testing::Test {
protected:
    // The journal is shared by the tests of a process, so entries left by an earlier test have to
    // go before this one compares its contents.
    SceneTest() { Journal().clear(); }

    // Writes the content, loads it and hands scene loading to it.
    void Load() {
        // The files must be on disk before the database is opened on their directory. Content
        // errors come out of this method, so a test that expects one wraps Load in a try block.
        content.Write();
        db = std::make_unique<engine::AssetDatabase>(content.Dir());
        db->InstallSceneLoading();
    }
    // The level world, with the init scene opened the way the program opens it.
    void Boot(const WorldOptions& options = {}) {
        WriteLevelWorld(content, options);
        Load();
        engine::SceneManager::LoadScene(ScenePath("Init"));
    }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine.Frame(FRAME);
    }

    quorvel::Runtime::SceneManagement::SceneHandle* Handle(const std::string& name) const {
        return db->Find<quorvel::Runtime::SceneManagement::SceneHandle>("handles/" + name);
    }
    template <typename T> T* Asset(const std::string& path) const { return db->Find<T>(path); }
    quorvel::Runtime::SceneManagement::WorldGraphManager& Levels() const {
        auto* m =
            engine::GameObject::FindObjectOfType<quorvel::Runtime::SceneManagement::WorldGraphManager>();
        EXPECT_NE(m, nullptr);
        return *m;
    }
    // Gives "none" when no level is loaded, so a test can compare names without handling a null
    // handle.
    std::string LoadedLevelName() const {
        auto* h = quorvel::Runtime::SceneManagement::WorldGraphManager::LoadedLevelHandle();
        return h ? h->Name() : "none";
    }
    // Level and text must match on the same line; the text may stand anywhere in the message.
    bool HasLineContaining(engine::LogLevel level, const std::string& text) const {
        for (auto& line : log.Lines())
            if (line.level == level && line.message.find(text) != std::string::npos) return true;
        return false;
    }

    static constexpr float FRAME = 0.02f;
    // Declared first and so destroyed last: the directory goes away after the database and the
    // engine that use it.
    ContentWriter content;
    // Declared before the engine so the assets outlive the scenes that hold them.
    std::unique_ptr<engine::AssetDatabase> db;
    engine::Engine engine;
    engine::LogCapture log;
};

} // namespace scenetest
