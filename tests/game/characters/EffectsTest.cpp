// The small effect pieces: the camera-target follower, particle colours and the vibration switch.
#include "CharacterFixture.h"

#include "engine/platform/Haptics.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/data/BoolObject.h"
#include "game/characters/CameraTargetFollower.h"

using namespace Game::Characters;

namespace {

// The _axis numbers are the share of the gap to the target closed per frame on that axis: 1 copies
// the target's coordinate, 0 keeps the follower's own, 0.5 goes half way. Flat starts at height 2
// so that a kept height can be told from one reset to zero.
const char* FOLLOWERS = R"({"root": {"name": "Runner", "components": [{"type": "Character"}], "children": [
  {"name": "Flat", "position": [0, 2, 0], "components": [{"type": "CameraTargetFollower", "fields": {"_axis": [1, 0, 1]}}]},
  {"name": "Half", "components": [{"type": "CameraTargetFollower", "fields": {"_axis": [0.5, 0.5, 0.5]}}]}]}})";

// One child per case, each selector colouring the particle systems below it. Off lists a green
// preset that must not be used, Own has an inactive child that must be coloured too, and Shared
// has no presets of its own but points to tests/Blood.
const char* SPLASHES = R"({"root": {"name": "Splashes", "children": [
  {"name": "Off", "components": [{"type": "ParticleColorSelector", "fields": {"_colorSource": "Disabled",
      "_presets": [[0, 1, 0, 1]]}}], "children": [{"name": "P", "components": [{"type": "ParticleSystem"}]}]},
  {"name": "Own", "components": [{"type": "ParticleColorSelector", "fields": {"_presetIndex": 1,
      "_presets": [[0, 1, 0, 1], [0, 0, 1, 1]]}}],
   "children": [{"name": "P", "components": [{"type": "ParticleSystem"}]},
                {"name": "Hidden", "active": false, "components": [{"type": "ParticleSystem"}]}]},
  {"name": "PastTheEnd", "components": [{"type": "ParticleColorSelector", "fields": {"_presetIndex": 9,
      "_presets": [[0, 1, 0, 1], [0, 0, 1, 1]]}}], "children": [{"name": "P", "components": [{"type": "ParticleSystem"}]}]},
  {"name": "Shared", "components": [{"type": "ParticleColorSelector", "fields": {"_colorSource": "ColorSelectorObject",
      "_colorSelectorObject": {"$asset": "tests/Blood"}}}], "children": [{"name": "P", "components": [{"type": "ParticleSystem"}]}]}]}})";

// Index 1 picks the purple entry; red on the particles would mean that the asset's own index was
// ignored.
const char* BLOOD = R"({"type": "ColorSelectorObject", "fields": {"_presetIndex": 1,
  "_presets": [[1, 0, 0, 1], [0.5, 0, 0.5, 1]]}})";

// Both children start active, so a Button found inactive later was switched off by its own
// component.
const char* SETTINGS = R"({"root": {"name": "Settings", "children": [
  {"name": "Updater", "components": [{"type": "VibrationSettingsUpdater", "fields": {"_state": {"$asset": "tests/Vibration"}}}]},
  {"name": "Button", "components": [{"type": "VibrationButtonDisabler"}]}]}})";

struct EffectsTest : chartest::CharacterFixture {
    EffectsTest()
        : CharacterFixture(
              {{"tests/Followers.prefab.json", FOLLOWERS},
               {"tests/Splashes.prefab.json", SPLASHES},
               {"tests/Blood.asset.json", BLOOD},
               {"tests/Vibration.asset.json", R"({"type": "BoolObject", "fields": {"_value": true}})"},
               {"tests/Settings.prefab.json", SETTINGS}}) {}
};

TEST_F(EffectsTest, AFollowerCopiesItsAxesAndTrailsOnPartOnes) {
    // The first frame runs before any target is set, and by its end the followers have left the
    // character, so the positions below are world positions.
    Spawn("tests/Followers", {0, 0, 0});
    engine.Frame(STEP);
    auto& flat = *engine::GameObject::Find("Flat")->GetComponent<CameraTargetFollower>();
    auto& half = *engine::GameObject::Find("Half")->GetComponent<CameraTargetFollower>();
    EXPECT_EQ(flat.transform().Parent(), nullptr) << "out of the character";
    auto& ball = engine::GameObject::Create("Ball");
    ball.transform().SetPosition({4, 7, -2});
    flat.target = &ball.transform();
    half.target = &ball.transform();
    engine.Frame(STEP);
    EXPECT_EQ(flat.transform().Position(), engine::Vector3(4, 2, -2)) << "never up or down";
    // Half starts at the origin and the ball is at (4, 7, -2), so half the gap is (2, 3.5, -1).
    EXPECT_EQ(half.transform().Position(), engine::Vector3(2, 3.5f, -1)) << "half way each frame";
    engine.Frame(STEP);
    // Half of what remains is added: 2 + 1 = 3, 3.5 + 1.75 = 5.25 and -1 - 0.5 = -1.5.
    EXPECT_EQ(half.transform().Position(), engine::Vector3(3, 5.25f, -1.5f));
}

TEST_F(EffectsTest, ParticlesTakeTheirColourFromTheChosenSource) {
    // No frame is run after this, so the colours must already be in place when Instantiate
    // returns.
    engine::Transform& splashes = db.FindPrefab("tests/Splashes")->Instantiate().transform();
    // Paths are relative to the Splashes root. PastTheEnd asks for index 9 of two presets and
    // still gets the second one, blue.
    struct Case {
        const char* path;
        engine::Color colour;
    } cases[] = {{"Off/P", engine::Color::White()}, // as made
                 {"Own/P", {0, 0, 1, 1}},
                 {"Own/Hidden", {0, 0, 1, 1}},
                 {"PastTheEnd/P", {0, 0, 1, 1}},
                 {"Shared/P", {0.5f, 0, 0.5f, 1}}};
    for (const Case& c : cases)
        EXPECT_EQ(splashes.Find(c.path)->gameObject().GetComponent<engine::ParticleSystem>()->StartColor(),
                  c.colour)
            << c.path;
}

TEST_F(EffectsTest, VibrationFollowsTheSettingOnlyWhereTheDeviceCanVibrate) {
    auto& setting = Asset<quorvel::Runtime::BoolObject>("tests/Vibration");
    // Haptics must be on beforehand, or finding it off after the prefab is made would prove
    // nothing.
    ASSERT_TRUE(engine::Haptics::Active());
    engine::GameObject& settings = db.FindPrefab("tests/Settings")->Instantiate();
    // The desktop reports no API level: no vibration, and no button for it.
    EXPECT_FALSE(engine::Haptics::Active());
    EXPECT_FALSE(settings.transform().Find("Button")->gameObject().ActiveSelf());
    EXPECT_EQ(setting.SubscriberCount(), 1u);
    // The asset starts at true, so going through false makes the second call a real change.
    // Haptics stays off even with the setting back at true.
    setting.SetValue(false);
    setting.SetValue(true);
    EXPECT_FALSE(engine::Haptics::Active());
    // Deactivating the object is enough to drop the subscription, taking the count from 1 to 0.
    settings.transform().Find("Updater")->gameObject().SetActive(false);
    EXPECT_EQ(setting.SubscriberCount(), 0u) << "unbound while disabled";
}

} // namespace
