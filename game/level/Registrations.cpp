// Content registrations of the level-play modules, hazards, pickups and pointers.
#include "engine/core/Reflection.h"
#include "game/level/BonusLevelManager.h"
#include "game/level/DeathObserver.h"
#include "game/level/DeathReportUI.h"
#include "game/level/ExplosiveBarrel.h"
#include "game/level/HammerAnalyzer.h"
#include "game/level/Pickupable.h"
#include "game/level/Press.h"
#include "game/level/Saw.h"
#include "game/level/ShatteredObject.h"
#include "game/level/TransparentWall.h"
#include "game/level/WaypointsRenderer.h"
#include "scenes/SceneHandle.h"

namespace L = Game::Scripts::Runtime::Level;

// No fields are listed: observer is left out because Init(owner) fills it at run time, so it is
// not part of the content.
QUORVEL_TYPE_NAMED(L::GameStateObserverModule, "GameStateObserverModule") {
    type.Base<engine::Asset>();
}
// The two methods are registered by name beside the fields. A rename in C++ does not change these
// strings, so anything that looks a method up by name depends on the string and not on the
// identifier.
QUORVEL_TYPE_NAMED(L::BonusLevelManager, "BonusLevelManager") {
    type.Base<L::GameStateObserverModule>()
        .Field<&L::BonusLevelManager::_frequency>("_frequency")
        .Field<&L::BonusLevelManager::_bonusLevelHandles>("_bonusLevelHandles")
        .Field<&L::BonusLevelManager::_levelNumber>("_levelNumber")
        .Method<&L::BonusLevelManager::RegisterOffer>("RegisterOffer")
        .Method<&L::BonusLevelManager::LoadCurrentBonusLevel>("LoadCurrentBonusLevel");
}

// The fields listed here belong to the base, so the analyzers below take them over through Base
// and list only what they add.
QUORVEL_TYPE_NAMED(L::DeathAnalyzer, "DeathAnalyzer") {
    type.Base<quorvel::Runtime::NestedAsset>()
        .Field<&L::DeathAnalyzer::_uiName>("_uiName")
        .Field<&L::DeathAnalyzer::_value>("_value");
}
// This analyzer and the three after it add no fields; in content they differ by their type name
// and by the values given to the inherited _uiName and _value.
QUORVEL_TYPE_NAMED(L::ReguralDeath, "ReguralDeath") {
    type.Base<L::DeathAnalyzer>();
}
QUORVEL_TYPE_NAMED(L::HeadshotKill, "HeadshotKill") {
    type.Base<L::DeathAnalyzer>();
}
QUORVEL_TYPE_NAMED(L::SawDeath, "SawDeath") {
    type.Base<L::DeathAnalyzer>();
}
QUORVEL_TYPE_NAMED(L::HostageSave, "HostageSave") {
    type.Base<L::DeathAnalyzer>();
}
// The registered name is dotted and differs from the C++ name HammerEntry, so a search for one
// does not find the other. This is the element type of the _entries list below.
QUORVEL_TYPE_NAMED(L::HammerEntry, "HammerAnalyzer.Entry") {
    type.Field<&L::HammerEntry::type>("type").Field<&L::HammerEntry::hammersAmount>("hammersAmount");
}
// _enemyTypesValues is left out on purpose of the list: it is derived from _entries, and
// OnAfterDeserialize rebuilds it. Registering both would allow a table that disagrees with its
// entries.
QUORVEL_TYPE_NAMED(L::HammerAnalyzer, "HammerAnalyzer") {
    type.Base<L::DeathAnalyzer>()
        .Field<&L::HammerAnalyzer::_levelHammers>("_levelHammers")
        .Field<&L::HammerAnalyzer::_allHammers>("_allHammers")
        .Field<&L::HammerAnalyzer::_entries>("_entries");
}
// The order inside _analyzers matters: HammerAnalyzer has to stand ahead of the analyzers that
// claim deaths, or it would miss the kills they take.
QUORVEL_TYPE_NAMED(L::DeathObserver, "DeathObserver") {
    type.Base<L::GameStateObserverModule>()
        .Field<&L::DeathObserver::_totalCurrency>("_totalCurrency")
        .Field<&L::DeathObserver::_levelCurrency>("_levelCurrency")
        .Field<&L::DeathObserver::_analyzers>("_analyzers");
}
QUORVEL_TYPE_NAMED(L::DeathReportEntryUI, "DeathReportEntryUI") {
    type.Base<engine::Behaviour>()
        .Field<&L::DeathReportEntryUI::_nameText>("_nameText")
        .Field<&L::DeathReportEntryUI::_countText>("_countText")
        .Field<&L::DeathReportEntryUI::_valueText>("_valueText");
}
QUORVEL_TYPE_NAMED(L::DeathReportUI, "DeathReportUI") {
    type.Base<engine::Behaviour>()
        .Field<&L::DeathReportUI::_entryPrefab>("_entryPrefab")
        .Field<&L::DeathReportUI::_contentParent>("_contentParent")
        .Field<&L::DeathReportUI::_levelMoney>("_levelMoney")
        .Field<&L::DeathReportUI::_deathObserver>("_deathObserver");
}

// The team is registered once here and reaches Saw and Press through their Base. The field is
// private, so the class needs its QUORVEL_REFLECTED line for this registration to name it.
QUORVEL_TYPE_NAMED(L::Hazard, "Hazard") {
    type.Base<engine::Behaviour>().Field<&L::Hazard::_team>("_team");
}
// The sign of _rotationSpeed sets the direction of the spin, since Saw multiplies it straight into
// the angle; zero holds the blade still.
QUORVEL_TYPE_NAMED(L::Saw, "Saw") {
    type.Base<L::Hazard>().Field<&L::Saw::_model>("_model").Field<&L::Saw::_rotationSpeed>("_rotationSpeed");
}
// _movementHeight is a signed offset from local height 0: with -1, progress 0.5 puts the plate at
// -0.5. The interpolation is unclamped, so a _moveCurve value of 1.2 carries it to -1.2. _moveTime
// must be finite and above zero, or Press::Start creates no tween. The tween id is run state and
// stays out.
QUORVEL_TYPE_NAMED(L::Press, "Press") {
    type.Base<L::Hazard>()
        .Field<&L::Press::_movingModel>("_movingModel")
        .Field<&L::Press::_movementHeight>("_movementHeight")
        .Field<&L::Press::_moveTime>("_moveTime")
        .Field<&L::Press::_moveCurve>("_moveCurve")
        .Field<&L::Press::_debugProgress>("_debugProgress");
}
// Derives from Behaviour and not from Hazard, so it has to register a _team of its own.
QUORVEL_TYPE_NAMED(L::ExplosiveBarrel, "ExplosiveBarrel") {
    type.Base<engine::Behaviour>()
        .Field<&L::ExplosiveBarrel::_team>("_team")
        .Field<&L::ExplosiveBarrel::_explosionDelay>("_explosionDelay")
        .Field<&L::ExplosiveBarrel::_radius>("_radius")
        .Field<&L::ExplosiveBarrel::_explosionLayer>("_explosionLayer")
        .Field<&L::ExplosiveBarrel::_upwardsModifier>("_upwardsModifier")
        .Field<&L::ExplosiveBarrel::_explosionParticles>("_explosionParticles")
        .Field<&L::ExplosiveBarrel::_audioEvent>("_audioEvent")
        .Field<&L::ExplosiveBarrel::_cameraShake>("_cameraShake")
        .Field<&L::ExplosiveBarrel::_damageDealer>("_damageDealer");
}
// The numbers must match the values of ShatterType in its header; nothing here ties the two
// together, so a new enum value needs a new pair as well.
QUORVEL_ENUM(L::ShatterType, {{"Collision", 0}, {"Damage", 1}});
// Only the setup is listed. _dead, _shattered, _shatterCount and the cached renderers describe one
// run of the object and begin from their defaults.
QUORVEL_TYPE_NAMED(L::ShatteredObject, "ShatteredObject") {
    type.Base<engine::Behaviour>()
        .Field<&L::ShatteredObject::_type>("_type")
        .Field<&L::ShatteredObject::_mainRigidbody>("_mainRigidbody")
        .Field<&L::ShatteredObject::_shards>("_shards")
        .Field<&L::ShatteredObject::_staticModel>("_staticModel")
        .Field<&L::ShatteredObject::_breakForce>("_breakForce")
        .Field<&L::ShatteredObject::_lifetime>("_lifetime")
        .Field<&L::ShatteredObject::_fadeCurve>("_fadeCurve")
        .Field<&L::ShatteredObject::_team>("_team")
        .Field<&L::ShatteredObject::_audio>("_audio")
        .Field<&L::ShatteredObject::_shatteredLayer>("_shatteredLayer");
}
QUORVEL_TYPE_NAMED(L::TransparentWall, "TransparentWall") {
    type.Base<engine::Behaviour>().Field<&L::TransparentWall::_collisionParticles>("_collisionParticles");
}
// UpdateHeight is registered by name next to the _height field, so it can be found through
// reflection as well as called directly.
QUORVEL_TYPE_NAMED(L::BricksWall, "BricksWall") {
    type.Base<engine::Behaviour>()
        .Field<&L::BricksWall::_bricks>("_bricks")
        .Field<&L::BricksWall::_height>("_height")
        .Method<&L::BricksWall::UpdateHeight>("UpdateHeight");
}

// _spawnPos is missing from the list because Awake takes it from the transform, so placing the
// object in the level is what sets it.
QUORVEL_TYPE_NAMED(L::Pickupable, "Pickupable") {
    type.Base<engine::Behaviour>()
        .Field<&L::Pickupable::_currency>("_currency")
        .Field<&L::Pickupable::_amount>("_amount")
        .Field<&L::Pickupable::_pickupParticles>("_pickupParticles")
        .Field<&L::Pickupable::_pickupAudio>("_pickupAudio")
        .Field<&L::Pickupable::_particleEmitSpot>("_particleEmitSpot")
        .Field<&L::Pickupable::_mesh>("_mesh")
        .Field<&L::Pickupable::_upTweenDur>("_upTweenDur")
        .Field<&L::Pickupable::_upTweenType>("_upTweenType")
        .Field<&L::Pickupable::_upTweenHeight>("_upTweenHeight")
        .Field<&L::Pickupable::_rotationTweenDur>("_rotationTweenDur");
}

// A template instantiation is a type of its own and needs its own registration; its fields come
// from the template's shared RegisterFields, so another instantiation would not have to repeat
// them.
QUORVEL_TYPE_NAMED(quorvel::Runtime::CompRef<engine::Camera>, "CompRef<Camera>") {
    quorvel::Runtime::CompRef<engine::Camera>::RegisterFields(type);
}
// Despite the similar name, its base is the character module and not GameStateObserverModule, so
// the observer's Setup and Destroy calls do not apply to it.
QUORVEL_TYPE_NAMED(L::WaypointModule, "WaypointModule") {
    type.Base<Game::Characters::CharacterModuleBase>()
        .Field<&L::WaypointModule::_cameraRef>("_cameraRef")
        .Field<&L::WaypointModule::_fieldOfViewMargin>("_fieldOfViewMargin");
}
// Waypoint and WaypointsRenderer are plain behaviours, unlike WaypointModule above.
QUORVEL_TYPE_NAMED(L::Waypoint, "Waypoint") {
    type.Base<engine::Behaviour>().Field<&L::Waypoint::_renderCamera>("_renderCamera");
}
QUORVEL_TYPE_NAMED(L::WaypointsRenderer, "WaypointsRenderer") {
    type.Base<engine::Behaviour>()
        .Field<&L::WaypointsRenderer::_uiCamera>("_uiCamera")
        .Field<&L::WaypointsRenderer::_canvas>("_canvas")
        .Field<&L::WaypointsRenderer::_canvasGroup>("_canvasGroup")
        .Field<&L::WaypointsRenderer::_waypointPrefab>("_waypointPrefab")
        .Field<&L::WaypointsRenderer::_hideOnStart>("_hideOnStart");
}
