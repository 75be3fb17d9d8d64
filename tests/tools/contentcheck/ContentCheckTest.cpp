/*
 * Runs the content checker over small folders written to the temporary directory and compares
 * everything it reports with the expected list. Each table row holds a folder's files and the
 * exact problems they must give, and the parameterized suite turns each row into a test named
 * after it. A small behaviour, registered for reflection so that scene JSON can name it, loads a
 * second scene while the first one wakes, which lets a row cover a fault reached through another
 * scene.
 */
#include "tools/contentcheck/ContentCheck.h"

#include "tests/support/TempContent.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Loads another scene as it wakes, the way the init scene brings in the start scenes.
class LoadsScene : public engine::Behaviour {
public:
    // Filled from the component's "_scene" entry in the scene file; Awake reads it, so it has to
    // be set by then.
    std::string _scene;
    void Awake() override { engine::SceneManager::LoadScene(_scene, engine::LoadSceneMode::Additive); }
};

} // namespace

// The string is the type name that scene files use, and the field is exposed under the key
// "_scene". Both must match the JSON of the MisspelledFieldInASceneAnotherLoads row, or that row
// would report a different problem.
QUORVEL_TYPE_NAMED(LoadsScene, "LoadsScene") {
    type.Base<engine::Behaviour>().Field<&LoadsScene::_scene>("_scene");
}

namespace {

// The build list shared by the rows that need just one startable scene; such a row must also
// supply scenes/A.scene.json.
const char* ONE_SCENE = R"({"scenes": ["scenes/A.scene.json"]})";
// A scene with no objects, so that a row's expected problem can come only from its other files.
const char* EMPTY_SCENE = R"({"objects": []})";

// Files map a path inside the folder to its text. An empty problems list means that the folder has
// to pass.
struct Case {
    const char* name;
    std::map<std::string, std::string> files;
    std::vector<std::string> problems;
    // A failing case is named, not shown as a dump of its bytes.
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class ContentCheck : public ::testing::TestWithParam<Case> {};

// The folder lives until the end of the test body, so it is still there while Check reads it.
// Whole lists are compared: an extra, missing or reordered problem fails the row.
TEST_P(ContentCheck, ReportsWhatTheGameWouldRefuse) {
    TempContent content(GetParam().files);
    EXPECT_EQ(contentcheck::Check(content.Dir()).problems, GetParam().problems);
}

// Several rows put a correct neighbour beside the fault to show that only the fault is reported:
// handle A is listed in the build while B is not, and Held has the Rigidbody that Link lacks. In
// SaveEntriesSharingAKey, "coins" appears first in _ints and again as the second entry of _bools,
// so the problem is placed at the later use and names the earlier one. Row names become test
// names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Content, ContentCheck,
    ::testing::Values(
        Case{"NoScenesToStart",
             {{"build.json", R"({"scenes": []})"}},
             {"build.json: /scenes: no scenes, so the game has nothing to start"}},
        Case{"SceneHandleOutsideTheBuildList",
             {{"build.json", ONE_SCENE},
              {"scenes/A.scene.json", EMPTY_SCENE},
              {"scenes/B.scene.json", EMPTY_SCENE},
              {"handles/A.asset.json",
               R"({"type": "SceneHandle", "fields": {"_buildPath": "scenes/A.scene.json"}})"},
              {"handles/B.asset.json",
               R"({"type": "SceneHandle", "fields": {"_buildPath": "scenes/B.scene.json"}})"}},
             {"handles/B.asset.json: /fields/_buildPath: the scene 'scenes/B.scene.json' is not in "
              "build.json's scenes, so loading it would fail"}},
        Case{"SaveEntriesSharingAKey",
             {{"build.json", ONE_SCENE},
              {"scenes/A.scene.json", EMPTY_SCENE},
              {"data/Coins.asset.json", R"({"type": "IntObject"})"},
              {"saving/Values.asset.json", R"({"type": "AdaptableGenericSave", "fields": {
                  "_ints": [{"key": {"idType": "SaveID", "_saveID": "coins"}, "objectReference": {"$asset": "data/Coins"}}],
                  "_bools": [{"key": {"idType": "SaveID", "_saveID": "sound"}},
                             {"key": {"idType": "SaveID", "_saveID": "coins"}}]}})"}},
             {"saving/Values.asset.json: /fields/_bools/1/key: the key 'coins' is also used at /_ints/0/key, "
              "so "
              "every save of it would fail"}},
        Case{
            "JointWithoutABody",
            {{"build.json", ONE_SCENE}, {"scenes/A.scene.json", R"({"objects": [{"name": "Rope", "children": [
                  {"name": "Link", "components": [{"type": "FixedJoint"}]},
                  {"name": "Held", "components": [{"type": "Rigidbody"}, {"type": "FixedJoint"}]}]}]})"}},
            {"scenes/A.scene.json: object 'Rope/Link': its FixedJoint has no Rigidbody on its object"}},
        Case{"UnusedPrefabWithACycle",
             {{"build.json", ONE_SCENE},
              {"scenes/A.scene.json", EMPTY_SCENE},
              {"p/Loop.prefab.json", R"({"root": {"name": "Loop", "children": [{"prefab": "p/Loop"}]}})"}},
             {"p/Loop.prefab.json: /root/children/0/prefab: prefab instance cycle: p/Loop -> p/Loop"}},
        // The loading scene runs into the other scene's fault too; it counts once, at its own file.
        Case{"MisspelledFieldInASceneAnotherLoads",
             {{"build.json", R"({"scenes": ["scenes/Init.scene.json", "scenes/Start.scene.json"]})"},
              {"scenes/Init.scene.json", R"({"objects": [{"name": "Boot", "components": [
                  {"type": "LoadsScene", "fields": {"_scene": "scenes/Start.scene.json"}}]}]})"},
              {"scenes/Start.scene.json", R"({"objects": [{"name": "Crate", "components": [
                  {"type": "Rigidbody", "fields": {"_mas": 2}}]}]})"}},
             {"scenes/Start.scene.json: /objects/0/components/0/fields/_mas: unknown field '_mas' of "
              "Rigidbody"}},
        // The scenes close while the assets their listeners unbind from are still there.
        Case{"ListenersCloseBeforeTheirEvents",
             {{"build.json", ONE_SCENE},
              {"events/Ping.asset.json", R"({"type": "EventObject"})"},
              {"scenes/A.scene.json", R"({"objects": [{"name": "L", "components": [
                  {"type": "EventListener", "fields": {"_events": [{"$asset": "events/Ping"}]}}]}]})"}},
             {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
