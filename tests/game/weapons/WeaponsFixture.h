// The shipped hero with a weapons controller and a launcher, holding small test blades, in a
// scene with the shipped on-screen stick: weapons and pushes are checked through the real
// physics and the scripted pointer, as a player would drive them.
#pragma once

#include "../characters/CharacterFixture.h"

#include "engine/core/SceneManager.h"
#include "engine/platform/InputState.h"
#include "engine/platform/Screen.h"
#include "engine/ui/EventSystem.h"
#include "game/level/GameStateObserver.h"
#include "game/weapons/RagdollLauncher.h"
#include "game/weapons/WeaponsController.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace weapontest {

namespace fs = std::filesystem;

// A free blade: no joint, no gravity, so a push shows as its velocity alone.
inline const char* BLADE = R"({"root": {"name": "Blade", "layer": 10, "components": [
  {"type": "Rigidbody", "fields": {"_mass": 2, "_useGravity": false, "_angularDrag": 0}},
  {"type": "DamageDealer", "fields": {"damage": 10, "knockback": {"enabled": false, "value": 3}}},
  {"type": "WeaponComponent", "fields": {"_drippingBlood": {"$object": "Blade/Blood", "component": "ParticleSystem"}}}],
  "children": [{"name": "Blood", "components": [{"type": "ParticleSystem", "fields": {"_playOnAwake": false}}]},
               {"name": "Edge", "layer": 10, "components": [{"type": "BoxCollider", "fields": {"_isTrigger": true, "_size": [0.05, 0.6, 0.05]}}]}]}})";

// The kinds with extra behaviour, as small as they can be.
inline const char* CHAINSAW = R"({"root": {"name": "Saw", "components": [
  {"type": "Rigidbody", "fields": {"_useGravity": false}}, {"type": "DamageDealer"}, {"type": "WeaponComponent"},
  {"type": "Chainsaw", "fields": {"_chainsModelA": {"$object": "Saw/A"}, "_chainsModelB": {"$object": "Saw/B"}}}],
  "children": [{"name": "A"}, {"name": "B"}]}})";

// Two jointed links, a loose body with no joint and a switched-off link: only the two count.
inline const char* FLAIL = R"({"root": {"name": "Flail", "layer": 10, "components": [
  {"type": "Rigidbody", "id": 1, "fields": {"_isKinematic": true}}, {"type": "DamageDealer", "fields": {"damage": 40}},
  {"type": "WeaponComponent"},
  {"type": "SegmentedWeapon", "fields": {"_driveConfig": {"positionSpring": 5, "positionDamper": 2, "maximumForce": 100},
     "_solverIterations": 12, "_velocitySolverIterations": 3, "_maxAngularSpeed": 30}}],
  "children": [
    {"name": "Link0", "layer": 10, "position": [0, -0.2, 0], "components": [
      {"type": "Rigidbody", "id": 2}, {"type": "ConfigurableJoint", "fields": {"_connectedBody": {"$id": 1}}},
      {"type": "SphereCollider", "fields": {"_isTrigger": true, "_radius": 0.05}}]},
    {"name": "Link1", "layer": 10, "position": [0, -0.4, 0], "components": [
      {"type": "Rigidbody"}, {"type": "ConfigurableJoint", "fields": {"_connectedBody": {"$id": 2}}},
      {"type": "SphereCollider", "fields": {"_isTrigger": true, "_radius": 0.05}}]},
    {"name": "Loose", "components": [{"type": "Rigidbody", "fields": {"_isKinematic": true}}]},
    {"name": "Off", "active": false, "components": [{"type": "Rigidbody"}, {"type": "ConfigurableJoint"}]}]}})";

// A beam from the muzzle along +x.
inline const char* BEAM = R"({"root": {"name": "Beam", "components": [
  {"type": "Rigidbody", "fields": {"_isKinematic": true}}, {"type": "DamageDealer", "fields": {"damage": 7}},
  {"type": "WeaponComponent"},
  {"type": "PlasmaBeam", "fields": {"_shootFrom": {"$object": "Beam/Muzzle"}, "_maxLength": 4, "_mask": ["AliveBody"],
     "_rayMesh": {"$object": "Beam/Ray"}, "_rayScaleMult": 0.5, "_raycastRadius": 0.125}}],
  "children": [{"name": "Muzzle", "rotation": [0, 90, 0]}, {"name": "Ray", "scale": [0.1, 1, 0.1]}]}})";

// Item file whose weapon is the given prefab, named by content path without its ending:
// "tests/Blade" stands for "tests/Blade.prefab.json". The path is pasted in unescaped, so it must
// hold no quotes or backslashes.
inline std::string WeaponItem(const char* prefab) {
    return std::string(R"({"type": "Weapon", "fields": {"_weaponComponent": {"$asset": ")") + prefab +
           "\"}}}";
}

// Ends in a slash because Hand() appends the side and the rest of the arm directly.
inline const char* ARM = "Hero/Physical/Hips/Spine/Chest/UpperChest/";

// One hand's JSON. For "Left" the rigidbody is the one on
// .../LeftShoulder/LeftUpperArm/LeftLowerArm, while the parent is the LeftHand object below it.
// Body and parent are therefore two different objects, and a renamed bone in the hero breaks both
// paths.
inline std::string Hand(const char* side) {
    std::string arm = std::string(ARM) + side + "Shoulder/" + side + "UpperArm/" + side + "LowerArm";
    return R"({"rigidbody": {"$object": ")" + arm +
           R"(", "component": "Rigidbody"}, "parent": {"$object": ")" + arm + "/" + side + R"(Hand"}})";
}

// The hero with both default weapons and the stick wired to the launcher.
inline std::string Scene(const std::string& controller, const std::string& launcher) {
    // Both arguments are pasted in as whole JSON objects. They override the components on the
    // hero's "Controls" child, so that name and the two component names must match those in HERO.
    // The launcher's reference to UI/Joystick likewise relies on the names given here.
    return R"({"objects": [
  {"name": "UI", "layer": 5, "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
   "children": [{"prefab": "ui/Joystick", "name": "Joystick"}]},
  {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
  {"prefab": "tests/Hero", "position": [0, 0, 0], "overrides": {"Controls": {
     "WeaponsController": )" +
           controller + R"(,
     "RagdollLauncher": )" +
           launcher + R"(}}}]})";
}

// Builds on the shipped hero and adds just the child that carries the two components. Their fields
// stay unset here, and Scene() fills them for each test.
inline const char* HERO = R"({"root": {"prefab": "characters/prefabs/Hero", "children": [
  {"name": "Controls", "components": [{"type": "WeaponsController"}, {"type": "RagdollLauncher"}]}]}})";

// The controller's fields: both hands, then `more` (other fields, each with a leading comma).
inline std::string Controller(const std::string& more = "") {
    // Without `more` the object names the two hands and nothing else, so no default weapon is
    // configured.
    return R"({"_leftHand": )" + Hand("Left") + R"(, "_rightHand": )" + Hand("Right") + more + "}";
}

// Both hands name the same item asset, yet each gets a blade of its own.
inline std::string DefaultController() {
    return Controller(R"(, "_defaultLeftWeapon": {"enabled": true, "value": {"$asset": "tests/BladeItem"}},
              "_defaultRightWeapon": {"enabled": true, "value": {"$asset": "tests/BladeItem"}})");
}

// The one force goes into both the stick and the swipe field, so a test can change the mode and
// keep its numbers. std::to_string writes six decimals: 0.1 becomes 0.100000, and a duration under
// half a millionth would be written as zero.
inline std::string Launcher(const char* mode, float force = 1000, float duration = 0.1f) {
    return std::string(R"({"_controlMode": ")") + mode +
           R"(", "_input": {"_directReference": {"$object": "UI/Joystick", "component": "Joystick"}},
        "_joysticForce": )" +
           std::to_string(force) + R"(, "_swipeForce": )" + std::to_string(force) +
           R"(, "_swipeDuration": )" + std::to_string(duration) +
           R"(, "_swipeForceCurve": [[0, 1], [1, 1]]})";
}

// The whole content of a test, as a map from content path to file bytes. Prefabs, items and the
// scene come from the strings above, and the stick is read from the shipped content. The scene's
// path must agree with build.json and with the LoadScene call in the fixture's constructor.
inline std::map<std::string, std::string> Files(const std::string& scene) {
    fs::path from(QUORVEL_CONTENT_DIR);
    std::map<std::string, std::string> files = {
        {"tests/Blade.prefab.json", BLADE},
        {"tests/BladeItem.asset.json", WeaponItem("tests/Blade")},
        {"tests/Hero.prefab.json", HERO},
        {"tests/Multiplier.asset.json", R"({"type": "FloatObject", "fields": {"_value": 1}})"},
        {"tests/Launch.scene.json", scene},
        {"tests/Inventory.asset.json",
         R"({"type": "InventorySave", "fields": {"_currentSkin": {"key": "current_skin"}}})"},
        {"tests/OtherBlade.asset.json", WeaponItem("tests/Blade")},
        {"tests/Chainsaw.prefab.json", CHAINSAW},
        {"tests/Flail.prefab.json", FLAIL},
        {"tests/Beam.prefab.json", BEAM},
        {"build.json", R"({"scenes": ["tests/Launch.scene.json"], "preload": []})"}};
    // The scene uses the prefab ui/Joystick, so the prefab goes in along with its sprites and
    // their images.
    for (const char* f : {"ui/Joystick.prefab.json", "ui/sprites/JoystickBase.asset.json",
                          "ui/sprites/JoystickKnob.asset.json", "ui/sprites/JoystickBase.png",
                          "ui/sprites/JoystickKnob.png"}) {
        // Binary mode keeps the PNG bytes unchanged on platforms that translate line ends. A file
        // that cannot be opened ends up as an empty entry.
        std::ifstream in(from / f, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        files[f] = s.str();
    }
    return files;
}

// Joins the maps inside an expression, because the base class needs the complete set before the
// fixture's constructor body runs. Both maps are taken by value, so merging leaves the caller's
// own maps alone.
inline std::map<std::string, std::string> With(std::map<std::string, std::string> files,
                                               std::map<std::string, std::string> more) {
    // merge moves over just the paths that `files` lacks. On a duplicate the entry in `files`
    // stays: a second "tests/Blade.prefab.json" in `more` would not replace the blade.
    files.merge(more);
    return files;
}

// Brings up a playable scene before each test body. The content map goes to the base class, the
// scene is loaded and given a ground, a few frames run, and then the hero and its two modules are
// looked up. Derived fixtures vary the scene text or add files through the constructor.
class WeaponsFixture : public chartest::CharacterFixture {
protected:
    explicit WeaponsFixture(const std::string& scene = Scene(DefaultController(), Launcher("Joystik")),
                            std::map<std::string, std::string> more = {})
        : CharacterFixture(With(Files(scene), std::move(more))) {
        // This flag and the input state are static and outlive a test, so both are put back before
        // the scene loads and can see them.
        Game::Scripts::Runtime::Level::GameStateObserver::levelCleared = false;
        engine::InputState::Reset();
        // Has to come before LoadScene, which finds the test's scene through it.
        db.InstallSceneLoading();
        engine::SceneManager::LoadScene("tests/Launch.scene.json");
        Ground(); // in the loaded scene: loading it unloads the one before
        // Lets the scene's objects start. Tests rely on it: they expect the default weapons to be
        // in the hands as soon as the body begins.
        Run(0.05f);
        // The result is used without a check, so a scene passed to the constructor must contain an
        // object named "Hero" with a Character on it.
        hero = engine::GameObject::Find("Hero")->GetComponent<Game::Characters::Character>();
        controller = &hero->GetModule<Game::Characters::WeaponsController>();
        launcher = &hero->GetModule<Game::Characters::RagdollLauncher>();
    }
    // Clears the same static state again, so a test that ends with the pointer held down does not
    // pass that on to the next fixture in the process.
    ~WeaponsFixture() override {
        Game::Scripts::Runtime::Level::GameStateObserver::levelCleared = false;
        engine::InputState::Reset();
    }

    // Screen pixels (origin bottom-left) of the lower half, where the stick takes presses.
    static engine::Vector2 Low(float x) { return {x, engine::Screen::Height() * 0.2f}; }
    // Samples applied one a frame; the frame after the last one too.
    void Play(const std::vector<engine::PointerSample>& samples) {
        // The samples are queued together, and the frames below then use them up.
        engine::InputState::QueuePointer(samples);
        // The bound is inclusive: 4 samples run 5 frames, and an empty list still runs one.
        for (size_t i = 0; i <= samples.size(); ++i)
            engine.Frame(STEP);
    }
    // Presses and drags, and keeps holding.
    void Hold(engine::Vector2 from, engine::Vector2 to) {
        auto samples = engine::InputState::Drag(from, to, 3);
        // Overwrites the last sample so that the drag ends with the pointer down. It stays down
        // after the call, until other samples follow or the input is reset. back() needs at least
        // one sample.
        samples.back().pressed = true;
        Play(samples);
    }

    // These three point into the loaded scene and own nothing, so they become invalid if a test
    // loads another scene or destroys the hero.
    Game::Characters::Character* hero = nullptr;
    Game::Characters::WeaponsController* controller = nullptr;
    Game::Characters::RagdollLauncher* launcher = nullptr;
};

} // namespace weapontest
