// The damage model on one character, through the shipped enemy: health, invincibility windows,
// death once, revival, post-processors, teams and multipliers, the velocity check.
#include "CharacterFixture.h"

#include "engine/physics/SphereCollider.h"
#include "engine/platform/Haptics.h"
#include "engine/render/Material.h"
#include "foundation/interactions/Hitbox.h"
#include "game/characters/Enemy.h"
#include "game/characters/HealthbarRenderer.h"

#include <limits>
#include <string>
#include <vector>

using namespace Game::Characters;

namespace {

// A weapon whose dealer the test wields by hand: TryDealDamage against a bone collider.
const char* DEALERS = R"({"root": {"name": "Dealers", "children": [
  {"name": "Plain", "components": [{"type": "DamageDealer", "fields": {"damage": 30}}]},
  {"name": "Multiplied", "components": [{"type": "DamageDealer", "fields": {"damage": 10,
     "_multipliers": [{"team": {"$asset": "characters/teams/Enemies"}, "multiplier": 2.5}]}}]},
  {"name": "Twice", "components": [{"type": "DamageDealer", "fields": {"damage": 10, "_multipliers": [
     {"team": {"$asset": "characters/teams/Enemies"}, "multiplier": 2},
     {"team": {"$asset": "characters/teams/Enemies"}, "multiplier": 3}]}}]},
  {"name": "Fast", "components": [{"type": "Rigidbody", "fields": {"_useGravity": false}},
     {"type": "DamageDealer", "fields": {"damage": 10, "_useVelocityCheck": true, "_minVelocity": 10, "_detachBodyparts": false,
      "_rigidbody": {"$object": "Dealers/Fast", "component": "Rigidbody"}}}]},
  {"name": "FastVictim", "components": [{"type": "DamageDealer", "fields": {"damage": 10,
      "_useVelocityCheck": true, "_useDamagableVelocity": true, "_minVelocity": 10, "_detachBodyparts": false}}]},
  {"name": "Splashy", "position": [0, 1, -3], "components": [{"type": "DamageDealer", "fields": {"damage": 10, "_detachBodyparts": false,
      "_hitParticles": {"enabled": true, "value": {"$asset": "tests/SplashPool"}}}}]},
  {"name": "Slowmo", "components": [{"type": "DamageDealer", "fields": {"damage": 10, "_useSlowmo": true,
      "_slowmoDur": 1, "_slowmoCurve": {"keys": [[0, 0.2], [1, 1]]}}}]}
]}})";

// One burst of three particles at time 0 and no steady emission. With 0.05 s of duration and 0.1 s
// of lifetime the effect is over well within the 0.3 s that a test waits for it to return to its
// pool.
const char* SPLASH = R"({"root": {"name": "Splash", "components": [
  {"type": "ParticleSystem", "fields": {"_duration": 0.05, "_looping": false, "_playOnAwake": false,
   "_startLifetime": 0.1, "_rateOverTime": 0, "_bursts": [{"time": 0, "count": 3}], "_stopAction": "None"}},
  {"type": "PoolableParticle"}]}})";
// Splashy refers to this pool by its asset path, and a test later gives the same pool to the enemy
// as its death effect, so both effects can be counted in one place.
const char* SPLASH_POOL =
    R"({"type": "ParticlesPool", "fields": {"_pool": {"_poolItem": {"$asset": "tests/Splash"}, "_maxSize": 4}}})";

// Registers the JSON assets above with the base fixture before anything is spawned, then puts the
// enemy at the origin and the hero 3 units away. The closing frame lets all of them start, so a
// test body finds the modules ready. The dealer named Twice fails its Awake during this set-up,
// which leaves an error in the log of each test here.
struct DamageTest : chartest::CharacterFixture {
    DamageTest()
        : CharacterFixture({{"tests/Dealers.prefab.json", DEALERS},
                            {"tests/Splash.prefab.json", SPLASH},
                            {"tests/SplashPool.asset.json", SPLASH_POOL}}) {
        Ground();
        enemy = &Spawn("characters/prefabs/Enemy", {0, 0, 0});
        hero = &Spawn("characters/prefabs/Hero", {3, 0, 0});
        dealers = &db.FindPrefab("tests/Dealers")->Instantiate();
        engine.Frame(STEP);
    }
    // Hands one of the prefab's dealers to a wielder. The dealers are shared within a test, so the
    // owner set here, and any multiplier or listener added later, stays on that dealer until it is
    // changed.
    DamageDealer& Dealer(const char* name, Character* wielder) {
        auto& d = *dealers->transform().Find(name)->gameObject().GetComponent<DamageDealer>();
        // Without a wielder the owner becomes an empty reference, the case in which TryDealDamage
        // has to refuse.
        d.owner = wielder ? DamagableRef(&Damagable(*wielder)) : DamagableRef();
        return d;
    }
    // Works only for bones whose own object carries a collider, since neither lookup is checked
    // for null.
    engine::Collider& Bone(Character& c, engine::HumanBodyBones bone) {
        return *Body(c).GetBone(bone)->gameObject().GetComponent<engine::Collider>();
    }
    // Sets nothing but the value. Such a hit goes straight into TakeDamage, so no dealer, team or
    // multiplier plays a part.
    Damage Hit(float value) {
        Damage d;
        d.value = value;
        return d;
    }

    Character* enemy = nullptr;
    Character* hero = nullptr;
    engine::GameObject* dealers = nullptr;
};

TEST_F(DamageTest, HealthReachingExactlyZeroKillsOnceWithDamageHeardBeforeDeath) {
    DamagableCharacter& d = Damagable(*enemy);
    std::vector<std::string> heard;
    d.onDamage.Add(
        [&](const DamageResult& r) { heard.push_back(r.causeOfDeath ? "damage (lethal)" : "damage"); });
    d.onDeath.Add(
        [&](const DamageResult&) { heard.push_back(d.Dead() ? "death, dead" : "death, not yet dead"); });
    DamageResult r;
    EXPECT_TRUE(d.TakeDamage(Hit(60), r));
    EXPECT_FLOAT_EQ(d.health, 40);
    // Lets the invincibility window of the first hit pass; without the wait the second hit would
    // be refused for the wrong reason.
    Run(0.2f);
    // 100 - 60 - 40 is exactly 0, so this pins the boundary: zero health is already death.
    EXPECT_TRUE(d.TakeDamage(Hit(40), r));
    EXPECT_TRUE(r.causeOfDeath);
    EXPECT_TRUE(d.Dead());
    Run(0.2f);
    EXPECT_FALSE(d.TakeDamage(Hit(40), r)) << "the dead take no damage";
    // Dead() still answers false while the onDeath listeners run, so a listener must not use it to
    // learn that the character died. The refused third hit adds no entry.
    EXPECT_EQ(heard, (std::vector<std::string>{"damage", "damage (lethal)", "death, not yet dead"}));
}

TEST_F(DamageTest, ADamageWithABrokenNumberIsRefused) {
    DamagableCharacter& d = Damagable(*enemy);
    // The two bad hits break different fields, one the value and one the knockback, so a check of
    // the value alone would not be enough.
    Damage nan = Hit(std::numeric_limits<float>::quiet_NaN());
    Damage wild = Hit(10);
    wild.knockback = std::numeric_limits<float>::infinity();
    // Removes the error that Twice left during set-up; the count of exactly two below depends on
    // it.
    log.Clear();
    for (const Damage& bad : {nan, wild}) {
        DamageResult r;
        EXPECT_FALSE(d.TakeDamage(bad, r));
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "DamagableCharacter refused a damage with a number that is not finite."));
    EXPECT_FLOAT_EQ(d.health, 100);
    DamageResult r;
    // No time has passed since the refusals, so this hit could not land if either of them had
    // opened an invincibility window.
    EXPECT_TRUE(d.TakeDamage(Hit(100), r)) << "and no window opened";
    EXPECT_TRUE(d.Dead());
}

TEST_F(DamageTest, ASecondHitWithinTheInvincibilityWindowIsRefused) {
    DamagableCharacter& d = Damagable(*enemy);
    DamageResult r;
    ASSERT_TRUE(d.TakeDamage(Hit(10), r));
    // 0.05 s falls inside the window, and the further 0.1 s brings the third hit to 0.15 s, past
    // it. Two of the three hits land, hence 100 - 10 - 10 = 80.
    Run(0.05f);
    EXPECT_FALSE(d.TakeDamage(Hit(10), r));
    Run(0.1f);
    EXPECT_TRUE(d.TakeDamage(Hit(10), r));
    EXPECT_FLOAT_EQ(d.health, 80);
}

TEST_F(DamageTest, DeathGoesLimpOnTheDeadLayerAndReviveUndoesIt) {
    DamagableCharacter& d = Damagable(*enemy);
    ActiveRagdoll& body = Body(*enemy);
    DamageResult r;
    ASSERT_TRUE(d.TakeDamage(Damage::Max, r));
    // The damage is the largest float there is, yet health stops at 0 and does not go negative.
    EXPECT_EQ(d.health, 0);
    EXPECT_FALSE(body.UseBalance());
    EXPECT_FALSE(body.AlignToAnimations());
    for (const auto& [bone, node] : body.GetAllBones())
        EXPECT_EQ(node->gameObject().Layer(), GameLayers::DEAD_BODY) << int(bone);
    // With a position spring of 0 the joint drives no longer pull the limbs towards a pose.
    for (BodyPart* part : body.GetAllBodyparts())
        EXPECT_EQ(part->physicsJoint->AngularXDrive().positionSpring, 0.0f);
    ASSERT_FALSE(engine::Haptics::Played().empty());
    EXPECT_EQ(engine::Haptics::Played().back().pattern, engine::HapticPattern::HeavyImpact);
    // Dying again while dead must change nothing, and the half second that follows shows that
    // death does not wear off with time.
    d.Die();
    Run(0.5f);
    EXPECT_TRUE(d.Dead()) << "still dead: only Revive leaves death";
    // Something (a skin's dead look) dressed the body while it lay dead.
    engine::Renderer& look = *enemy->Renderer();
    engine::Material dead;
    look.SetSharedMaterial(&dead);

    int revived = 0;
    d.onRevive.Add([&] { ++revived; });
    d.Revive();
    // The second call finds the character alive and must not raise onRevive again, so the counter
    // stays at 1.
    d.Revive();
    EXPECT_EQ(revived, 1);
    EXPECT_FALSE(d.Dead());
    EXPECT_EQ(d.health, d.maxHealth);
    EXPECT_TRUE(d.Invincible()) << "revival opens an invincibility window";
    EXPECT_TRUE(body.UseBalance() && body.AlignToAnimations());
    EXPECT_NE(look.SharedMaterial(), &dead) << "revival puts the body's own material back";
    for (const auto& [bone, node] : body.GetAllBones())
        EXPECT_EQ(node->gameObject().Layer(), GameLayers::ALIVE_BODY);
    // Each joint is compared with the drive stored on its own body part, because the parts need
    // not share one stiffness.
    for (BodyPart* part : body.GetAllBodyparts())
        EXPECT_EQ(part->physicsJoint->AngularXDrive().positionSpring,
                  part->defaultAngularDrive.positionSpring);
    // Revival's window closes by itself after the same 0.15 s that lets a new hit through
    // elsewhere in these tests.
    Run(0.15f);
    EXPECT_FALSE(d.Invincible());
}

TEST_F(DamageTest, PostprocessorsRewriteTheOutcomeInOrderBeforeAnyoneHearsIt) {
    DamagableCharacter& d = Damagable(*enemy);
    std::string order;
    // A post-processor receives the result as const and passes its changes on through the return
    // value, so it has to return the result even when it alters nothing.
    d.AddDamagePostprocessor([&](const DamageResult& r) {
        order += "a";
        DamageResult out = r;
        out.isHeadShot = true;
        return out;
    });
    // Writes the longer text only if the flag set by the first post-processor has arrived, which
    // proves both the order and the hand-over.
    d.AddDamagePostprocessor([&](const DamageResult& r) {
        order += r.isHeadShot ? "b(after a)" : "b";
        return r;
    });
    bool heardHeadShot = false;
    d.onDamage.Add([&](const DamageResult& r) { heardHeadShot = r.isHeadShot; });
    DamageResult r;
    d.TakeDamage(Hit(1), r);
    EXPECT_EQ(order, "ab(after a)");
    // The listener and the caller's out parameter must both carry the rewritten result, not the
    // one from before the post-processors.
    EXPECT_TRUE(heardHeadShot && r.isHeadShot);
}

TEST_F(DamageTest, TeamsAndMultipliersDecideWhatADealerDoes) {
    engine::Collider& enemyChest = Bone(*enemy, engine::HumanBodyBones::Spine);
    // A hero's blade hurts the enemy; an enemy's blade does not hurt its team mate.
    auto& other = Spawn("characters/prefabs/Enemy", {-3, 0, 0});
    engine.Frame(STEP);
    // The three refusals and the hit that follows happen without time passing, so a refused
    // attempt must not open an invincibility window on the victim.
    EXPECT_FALSE(Dealer("Plain", &other).TryDealDamage(enemyChest));
    EXPECT_FLOAT_EQ(Damagable(*enemy).health, 100);
    EXPECT_FALSE(Dealer("Plain", enemy).TryDealDamage(enemyChest)) << "nobody hurts himself";
    EXPECT_FALSE(Dealer("Plain", nullptr).TryDealDamage(enemyChest)) << "a dealer needs a wielder";

    EXPECT_TRUE(Dealer("Multiplied", hero).TryDealDamage(enemyChest));
    EXPECT_FLOAT_EQ(Damagable(*enemy).health, 75) << "10 x 2.5 for the enemies' team";
    Run(0.2f);
    DamageDealer& plain = Dealer("Plain", hero);
    // Plain has no team multipliers, so only this factor applies: 30 x 2 = 60, and 75 - 60 leaves
    // 15.
    plain.multiplier = 2;
    DamageResult heard;
    plain.onDamage.Add([&](const DamageResult& r) { heard = r; });
    EXPECT_TRUE(plain.TryDealDamage(enemyChest));
    EXPECT_FLOAT_EQ(Damagable(*enemy).health, 15);
    EXPECT_EQ(heard.damage.damageDealer.Get(), &plain);
    // The dealer reports the position of the collider's transform as the point of the hit.
    EXPECT_EQ(heard.damage.point, enemyChest.transform().Position());
    Character* victim = nullptr;
    EXPECT_TRUE(heard.TryGetCharacter(victim) && victim == enemy);
    EXPECT_TRUE(heard.IsEntity<Enemy>());

    // A team listed twice stops the dealer's set-up.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Exception in DamageDealer.Awake on 'Twice': An item with the "
                             "same key has already been added. Key: Enemies"))
        << log.Lines().back().message;
}

TEST_F(DamageTest, TheVelocityCheckComparesWithTheMinimum) {
    DamageDealer& fast = Dealer("Fast", hero);
    DamageDealer& fastVictim = Dealer("FastVictim", hero);
    auto* body = fast.gameObject().GetComponent<engine::Rigidbody>();
    engine::Rigidbody* victimHips = Body(*enemy).PhysicsHips();
    // For the dealer's own body the minimum of 10 is enough. For the victim's velocity 10.0 still
    // misses and 10.5 hits, so the two checks treat the boundary differently.
    struct Case {
        DamageDealer* dealer;
        float speed;
        bool hits;
        const char* what;
    } cases[] = {{&fast, 9.9f, false, "own body slower than the minimum"},
                 {&fast, 10.0f, true, "own body at the minimum"},
                 {&fastVictim, 10.0f, false, "victim at the minimum"},
                 {&fastVictim, 10.5f, true, "victim faster"}};
    for (const Case& c : cases) {
        // The wait comes before the velocities are set: it ends the previous hit's invincibility,
        // and physics steps run after setting them would change the very speeds under test.
        Run(0.2f);
        // The body that is not under test is set back to 0, so a speed left from an earlier case
        // cannot decide this one.
        body->SetVelocity({0, 0, c.dealer == &fast ? c.speed : 0});
        for (engine::Rigidbody* b : {victimHips})
            b->SetVelocity({0, 0, c.dealer == &fastVictim ? c.speed : 0});
        // The head can be struck repeatedly because both dealers have detaching switched off;
        // otherwise the first hit could tear it off.
        EXPECT_EQ(c.dealer->TryDealDamage(Bone(*enemy, engine::HumanBodyBones::Head)), c.hits) << c.what;
    }
}

TEST_F(DamageTest, AHitSplashesAtThePointFacingTheDealerAndADeathPlaysItsEffectAtTheHips) {
    auto& pool = Asset<quorvel::Runtime::ParticlesPool>("tests/SplashPool");
    engine::Collider& head = Bone(*enemy, engine::HumanBodyBones::Head);
    DamageDealer& splashy = Dealer("Splashy", hero);
    ASSERT_TRUE(splashy.TryDealDamage(head));
    ASSERT_EQ(pool.OutOfPoolItems().size(), 1u);
    engine::Transform& splash = pool.OutOfPoolItems()[0]->transform();
    EXPECT_EQ(splash.Position(), head.transform().Position());
    // The prefab places Splashy at (0, 1, -3), away from the enemy, so this direction has a length
    // to normalise.
    engine::Vector3 towardsDealer = (splashy.transform().Position() - splash.Position()).Normalized();
    EXPECT_LT(engine::Vector3::Distance(splash.Rotation() * engine::Vector3::Forward(), towardsDealer),
              1e-3f);
    EXPECT_TRUE(pool.OutOfPoolItems()[0]->ParticleSystem()->IsPlaying());

    // The same pool as the enemy's death effect.
    DamagableCharacter& d = Damagable(*enemy);
    // Reaches the field by name through the type registry and writes to its raw address. The cast
    // has to match the field's declared type exactly, as nothing checks it here.
    const engine::FieldInfo& field = *engine::TypeRegistry::Of(d)->FindField("_deathParticle");
    *static_cast<ParticlesPoolRef*>(field.address(static_cast<void*>(&d))) =
        ParticlesPoolRef(engine::Ref(&pool));
    // Outlasts both the particles and the invincibility window, so the lethal hit lands and the
    // pool is back to empty.
    Run(0.3f);
    // The checks below take item 0 as the death effect, which holds only if the splash is no
    // longer out.
    ASSERT_TRUE(pool.OutOfPoolItems().empty()) << "the splash went back when it ended";
    DamageResult r;
    // Dealt without a dealer, so the one effect that leaves the pool comes from the death.
    d.TakeDamage(Damage::Max, r);
    ASSERT_EQ(pool.OutOfPoolItems().size(), 1u);
    EXPECT_EQ(pool.OutOfPoolItems()[0]->transform().Position(),
              Body(*enemy).PhysicsHips()->transform().Position());
}

TEST_F(DamageTest, TheHealthBarShowsWhatIsLeftAndFullAgainAfterARevive) {
    auto* bar = enemy->GetModule<HealthbarRenderer>().Bar();
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 1.0f);
    DamagableCharacter& d = Damagable(*enemy);
    DamageResult r;
    d.TakeDamage(Hit(60), r);
    // The bar moves to its new value over time; 40 of 100 health should end as a fill of 0.4.
    Run(0.3f);
    EXPECT_NEAR(bar->FillAmount(), 0.4f, 1e-4f) << "glided to the health left";
    EXPECT_TRUE(bar->gameObject().ActiveSelf());
    // 60 is more than the 40 left. The bar is hidden within this same call, with no frame in
    // between.
    d.TakeDamage(Hit(60), r);
    EXPECT_FALSE(bar->gameObject().ActiveSelf()) << "hidden with nothing left";
    d.Revive();
    Run(0.3f);
    EXPECT_TRUE(bar->gameObject().ActiveSelf());
    EXPECT_NEAR(bar->FillAmount(), 1.0f, 1e-4f) << "full after the revive";
}

TEST_F(DamageTest, KnockbackPushesFromThePointAndNothingWhenThePointsMeet) {
    Damage d;
    d.knockback = 5;
    d.point = {0, 1, 0};
    // From (0, 1, 0) to (0, 1, 2) the direction is (0, 0, 1), times 5 gives (0, 0, 5). The
    // distance of 2 does not weaken the push.
    EXPECT_EQ(d.GetKnockbackForce({0, 1, 2}), engine::Vector3(0, 0, 5));
    // With both points equal there is no direction, and the result must be a zero vector instead
    // of a division by zero.
    EXPECT_EQ(d.GetKnockbackForce({0, 1, 0}), engine::Vector3());
    EXPECT_EQ(Damage::Max.value, std::numeric_limits<float>::max());
    // Min is the most negative finite float, not numeric_limits min, which is the smallest
    // positive normal one.
    EXPECT_EQ(Damage::Min.value, -std::numeric_limits<float>::max());
    EXPECT_FALSE(DamageResult::Fail.victum);
    // A failed result has no victim, so the question about the splash has to cope with an empty
    // reference.
    EXPECT_FALSE(DamageResult::Fail.TriggerSplashParticle());
}

TEST_F(DamageTest, SlowMotionNeedsAWielderWithATeamAndAVictimItIsNoFriendOf) {
    engine::Collider& enemyChest = Bone(*enemy, engine::HumanBodyBones::Spine);
    DamageDealer& slowmo = Dealer("Slowmo", hero);
    // A hazard-like wielder without a team: the hit lands, time runs on.
    auto& hazard = engine::GameObject::Create("Hazard");
    // A wielder that exists but belongs to no team. The null from GetTeam is what counts; the
    // other answers only complete the interface.
    struct Teamless : engine::Component, IDamagable {
        Team* GetTeam() const override { return nullptr; }
        float Velocity() const override { return 0; }
        bool TakeDamage(const Damage&, DamageResult&) override { return false; }
        bool Dead() const override { return false; }
        bool TriggerSplashParticle() const override { return false; }
    };
    slowmo.owner = DamagableRef(&hazard.AddComponent<Teamless>());
    EXPECT_TRUE(slowmo.TryDealDamage(enemyChest));
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    // The first hit landed and opened a window on the enemy, which has to close before the hero's
    // hit.
    Run(0.2f);

    slowmo.owner = DamagableRef(&Damagable(*hero));
    EXPECT_TRUE(slowmo.TryDealDamage(enemyChest));
    // The time scale is read after a frame. The curve begins at 0.2, so one step in it must still
    // be below 0.3.
    engine.Frame(STEP);
    EXPECT_LT(engine::Time::TimeScale(), 0.3f);
    // Longer than the dealer's slow motion of 1 s, so the curve has been left behind.
    Run(1.2f);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f) << "the curve's end";
}

} // namespace
