// Scripted fights through the real physics: a blade (a kinematic trigger carrying a dealer) is
// swung into the shipped characters frame by frame, and the roles answer as the level needs.
#include "CharacterFixture.h"

#include "engine/platform/Haptics.h"
#include "foundation/data/IntObject.h"
#include "foundation/interactions/Hitbox.h"
#include "game/characters/Enemy.h"
#include "game/characters/Hostage.h"
#include "game/characters/IPickupable.h"
#include "game/characters/PickuperModule.h"
#include "game/characters/Player.h"
#include "scenes/WorldGraphManager.h"

using namespace Game::Characters;

namespace {

// At 60 damage a character with 100 health is left with 40 by the first hit and dies of the
// second, which is why the tests below strike in pairs. Being kinematic and without gravity, the
// blade stays wherever a test puts it, and as a trigger it doesn't push the body it enters.
const char* BLADE = R"({"root": {"name": "Blade", "layer": 10, "components": [
  {"type": "Rigidbody", "fields": {"_isKinematic": true, "_useGravity": false}},
  {"type": "BoxCollider", "fields": {"_isTrigger": true, "_size": [0.08, 0.08, 0.8]}},
  {"type": "DamageDealer", "fields": {"damage": 60}}]}})";

// The enemy's outline: any behaviour it switches off.
class Outline : public engine::Behaviour {};

struct FightTest : chartest::CharacterFixture {
    FightTest() : CharacterFixture({{"tests/Blade.prefab.json", BLADE}}) {
        Ground();
        // The blade is parked high above the floor, away from the characters, and Strike returns
        // it to the same place.
        blade = &db.FindPrefab("tests/Blade")->Instantiate({0, 10, -5}, engine::Quaternion::Identity());
    }

    // One thrust: the blade waits beside the target's chest, goes in for a few steps, comes out.
    void Strike(Character& target, Character* wielder) {
        // The owner is written anew for each strike, so none is left over from the last one. A
        // null wielder gives an empty reference, a blow that belongs to nobody.
        blade->GetComponent<DamageDealer>()->owner =
            wielder ? DamagableRef(&Damagable(*wielder)) : DamagableRef();
        // The chest is read from the bone at each strike, so the thrust still finds a body that
        // has moved or fallen since the last one.
        engine::Vector3 chest =
            Body(target).GetBone(engine::HumanBodyBones::Spine)->Position() + engine::Vector3(0, 0.2f, 0);
        // The blade is 0.8 long, so from 1.5 away its tip is still 1.1 short of the chest point.
        // The short run lets physics see it outside before it goes in.
        blade->transform().SetPosition(chest + engine::Vector3(0, 0, -1.5f));
        Run(0.02f);
        blade->transform().SetPosition(chest);
        Run(0.03f);
        blade->transform().SetPosition({0, 10, -5});
        // This pause also separates the hits: two strikes in a row both count, while the steps
        // spent inside the body make a single hit.
        Run(0.3f);
    }

    // Made once in the constructor and shared by all strikes of a test.
    engine::GameObject* blade = nullptr;
};

TEST_F(FightTest, TheHeroDiesRevivesOnceAndThenFailsTheLevel) {
    Character& hero = Spawn("characters/prefabs/Hero", {0, 0, 0});
    Character& enemy = Spawn("characters/prefabs/Enemy", {4, 0, 0});
    Counter died, failed;
    // Both events are counted from before the first blow, so the totals cover the whole fight.
    Count("characters/events/HeroDied", died);
    Count("characters/events/LevelFailed", failed);
    Run(0.5f);
    auto& player = dynamic_cast<Player&>(*hero.Entity());

    // Drops anything recorded so far, so the single entry expected below belongs to this strike.
    engine::Haptics::ClearRecord();
    Strike(hero, &enemy);
    EXPECT_FLOAT_EQ(Damagable(hero).health, 40) << "one thrust, one hit";
    ASSERT_EQ(engine::Haptics::Played().size(), 1u);
    EXPECT_EQ(engine::Haptics::Played()[0].pattern, engine::HapticPattern::MediumImpact);
    // The hero still has 40 health here, so the call must change nothing and must not use up the
    // one revive.
    player.Revive();
    EXPECT_EQ(player.RevivesCount(), 0) << "the living are not revived";
    Strike(hero, &enemy);
    EXPECT_TRUE(Damagable(hero).Dead());
    EXPECT_EQ(died.count, 1);
    EXPECT_EQ(failed.count, 0);

    // This revive goes through the event asset instead of the method, which shows that the player
    // listens to it.
    Asset<quorvel::Runtime::EventObject<>>("characters/events/Revive").Invoke();
    EXPECT_FALSE(Damagable(hero).Dead());
    EXPECT_EQ(Damagable(hero).health, 100);
    EXPECT_EQ(player.RevivesCount(), 1);
    Run(0.5f);

    // From full health again: 100 to 40, then dead. This second death raises LevelFailed in place
    // of HeroDied, whose count stays at 1.
    Strike(hero, &enemy);
    Strike(hero, &enemy);
    EXPECT_TRUE(Damagable(hero).Dead());
    EXPECT_EQ(died.count, 1);
    EXPECT_EQ(failed.count, 1) << "no revive left";
}

TEST_F(FightTest, AnEnemyDiesOnceOnTheDeadLayerWithItsOutlineOff) {
    Character& hero = Spawn("characters/prefabs/Hero", {0, 0, 0});
    Character& enemy = Spawn("characters/prefabs/Enemy", {4, 0, 0});
    Run(0.5f);
    auto& outline = enemy.gameObject().AddComponent<Outline>();
    // The outline is content's choice of component; the role only needs to find it.
    auto& role = dynamic_cast<Enemy&>(*enemy.Entity());
    // The reference is set by name through the type registry, as content would fill it in. It has
    // to be in place before the killing blow, since the death is what switches the outline off.
    auto& field = *engine::TypeRegistry::Of(role)->FindField("_outlineScript");
    field.type->setRef(field.address(&role), &outline);
    int deaths = 0;
    Damagable(enemy).onDeath.Add([&](const DamageResult&) { ++deaths; });

    // The second strike kills and the third lands on a corpse, so a death count of 1 shows that
    // dying isn't reported twice.
    Strike(enemy, &hero);
    Strike(enemy, &hero);
    Strike(enemy, &hero);
    EXPECT_TRUE(Damagable(enemy).Dead());
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(outline.Enabled());
    EXPECT_EQ(Body(enemy).PhysicsHips()->gameObject().Layer(), GameLayers::DEAD_BODY);
}

TEST_F(FightTest, TheLevelsStartBringsCombatAndItsClearTheHerosWinForGood) {
    Character& hero = Spawn("characters/prefabs/Hero", {0, 0, 0});
    Character& hostage = Spawn("characters/prefabs/Hostage", {3, 0, 0});
    Character& enemy = Spawn("characters/prefabs/Enemy", {-3, 0, 0});
    Run(0.5f);
    // The level's start is passed straight to the two entities. The enemy is left out, as it only
    // serves as a wielder later.
    for (Character* c : {&hero, &hostage})
        c->Entity()->OnLevelStarted();
    EXPECT_TRUE(Body(hero).Animator()->IsInState("Combat"));
    EXPECT_TRUE(Body(hostage).Animator()->IsInState("Idle")) << "hostages keep still";

    // Balance is switched off first so that finding it on again can only come from OnLevelCleared.
    Body(hero).SetUseBalance(false);
    hero.Entity()->OnLevelCleared();
    EXPECT_TRUE(Body(hero).Animator()->IsInState("Win"));
    EXPECT_TRUE(Body(hero).UseBalance());
    // A full second passes before the blow, so a short spell of protection that began with the win
    // would show up as lost health.
    Run(1.0f);
    Strike(hero, &enemy);
    EXPECT_FALSE(Damagable(hero).Dead());
    EXPECT_FLOAT_EQ(Damagable(hero).health, 100) << "invincible for good once the level is cleared";
}

TEST_F(FightTest, ATeamMateIsNeverHurt) {
    Character& enemy = Spawn("characters/prefabs/Enemy", {0, 0, 0});
    Character& boss = Spawn("characters/prefabs/Boss", {4, 0, 0});
    Run(0.5f);
    // An unblocked hit would leave 40. Full health shows that the wielder's side was taken into
    // account, since the same thrust from the hero does hurt an enemy.
    Strike(enemy, &boss);
    EXPECT_FLOAT_EQ(Damagable(enemy).health, 100);
}

TEST_F(FightTest, AHostageTouchedByTheHeroIsSavedAfterItsDelayButNotIfKilledFirst) {
    Character& saved = Spawn("characters/prefabs/Hostage", {0, 0, 0});
    Character& killed = Spawn("characters/prefabs/Hostage", {6, 0, 0});
    Character& enemy = Spawn("characters/prefabs/Enemy", {3, 0, 4});
    Run(0.5f);
    // A missing child gives null here and stops the test at the assertion, instead of being
    // dereferenced.
    engine::GameObject* ropes =
        saved.transform().Find("Ropes") ? &saved.transform().Find("Ropes")->gameObject() : nullptr;
    ASSERT_NE(ropes, nullptr);

    // An enemy walking by is ignored; the hero is noticed once.
    enemy.transform().SetPosition({0, 0, 0});
    Run(0.5f);
    EXPECT_FALSE(dynamic_cast<Hostage&>(*saved.Entity()).InteractedWithPlayer());
    enemy.transform().SetPosition({3, 0, 4});
    // The hero appears about 0.78 from the hostage, sqrt(0.5² + 0.6²), close enough to be noticed.
    Character& hero = Spawn("characters/prefabs/Hero", {0.5f, 0, 0.6f});
    engine.Frame(STEP);
    Run(0.1f);
    EXPECT_TRUE(dynamic_cast<Hostage&>(*saved.Entity()).InteractedWithPlayer());
    EXPECT_TRUE(ropes->ActiveSelf()) << "not before the delay";
    // Together with the run above about 0.4 s have passed since the hero appeared, enough for the
    // delay to end.
    Run(0.3f);
    EXPECT_FALSE(ropes->ActiveSelf());
    EXPECT_TRUE(Body(saved).Animator()->IsInState("HostageSave"));
    EXPECT_FALSE(saved.transform().Find("Help")->gameObject().ActiveSelf());

    // The same offset as before, now from the second hostage at x = 6. The 0.1 s that follow start
    // the delay without finishing it, so the death falls inside it.
    hero.transform().SetPosition({6.5f, 0, 0.6f});
    Run(0.1f);
    DamageResult r;
    Damagable(killed).TakeDamage(Damage::Max, r);
    // Longer than the delay took for the first hostage, so a rescue still pending after the death
    // would have happened by now.
    Run(0.5f);
    EXPECT_TRUE(killed.transform().Find("Ropes")->gameObject().ActiveSelf()) << "killed within the delay";
    EXPECT_FALSE(Body(killed).Animator()->IsInState("HostageSave"));
}

// A key lying in the level.
class Key : public engine::Component, public IPickupable {
public:
    // Counts calls, so the test can tell a key being picked up from a key being counted by the
    // module.
    int picked = 0;
    void Pickup() override { ++picked; }
};

TEST_F(FightTest, TheLevelsKeysAreTakenBackOncePerAttemptAndGivenBackOnARevive) {
    auto& keys = Asset<quorvel::Runtime::IntObject>("data/Keys");
    keys.SetValue(5);
    Character& hero = Spawn("characters/prefabs/Hero", {0, 0, 0});
    Character& enemy = Spawn("characters/prefabs/Enemy", {4, 0, 0});
    Run(0.5f);
    auto& pickuper = hero.GetModule<PickuperModule>();
    auto& key = engine::GameObject::Create("Key").AddComponent<Key>();
    // The module doesn't touch the balance, so the loop adds each key itself: 5 + 4 = 9. All four
    // pickups reach the key, but the module counts three of them.
    for (int i = 0; i < 4; ++i) {
        pickuper.Pickup(key);
        keys.SetValue(keys.Value() + 1);
    }
    EXPECT_EQ(key.picked, 4);
    EXPECT_EQ(pickuper.PickupedKeys(), 3) << "at most three a level";
    EXPECT_EQ(keys.Value(), 9);

    Strike(hero, &enemy);
    Strike(hero, &enemy);
    ASSERT_TRUE(Damagable(hero).Dead());
    // Death takes back the three counted keys, 9 - 3 = 6; the fourth stays with the player.
    EXPECT_EQ(keys.Value(), 6);
    quorvel::Runtime::SceneManagement::WorldGraphManager::beforeLevelReload.Invoke();
    EXPECT_EQ(keys.Value(), 6) << "the reload before a restart takes nothing more";

    // The revive returns the three keys and makes them due again, so the next reload takes them a
    // second time, 9 to 6, without another death.
    dynamic_cast<Player&>(*hero.Entity()).Revive();
    EXPECT_EQ(keys.Value(), 9) << "the revived hero plays on with the level's keys";
    quorvel::Runtime::SceneManagement::WorldGraphManager::beforeLevelReload.Invoke();
    EXPECT_EQ(keys.Value(), 6) << "a restart after the revive takes them once";
}

} // namespace

// Tells the type registry that Outline is a Behaviour. It stands outside the unnamed namespace but
// in the same source file, where the class is still visible.
QUORVEL_TYPE_NAMED(Outline, "Outline") {
    type.Base<engine::Behaviour>();
}
