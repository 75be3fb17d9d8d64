// Body parts torn off by hits, head shots, and slow motion after a hit, on the shipped characters
// through the real physics.
#include "CharacterFixture.h"

#include "engine/math/AnimationCurve.h"
#include "game/characters/BodypartDetacher.h"
#include "game/characters/SlowMotion.h"
#include "ui/popups/PopupEvent.h"

#include <vector>

using namespace Game::Characters;
using engine::HumanBodyBones;

namespace {

// Deals hits at chosen points to the shipped characters and checks which body part comes off, how
// it flies and which notices are raised, then drives the slow-motion effect directly. A hit names
// no dealer here: its point and its wish to detach go straight into TakeDamage, and the part is
// picked by nearness. Hits on one character need a pause between them that outlasts its
// invincibility window. The time scale is shared by the whole engine, so each slow-motion test
// runs its effect to the end.
struct DismembermentTest : chartest::CharacterFixture {
    DismembermentTest() {
        Ground();
        enemy = &Spawn("characters/prefabs/Enemy", {0, 0, 0});
        Run(0.5f);
    }

    // A hit of `value` from `point`, as a dealer asking for torn parts would deal it.
    DamageResult HitAt(Character& c, const engine::Vector3& point, float value = 10, bool detach = true) {
        Damage d;
        d.value = value;
        d.point = point;
        d.detachBodyparts = detach;
        DamageResult result;
        // A refused hit fails the test at this point, so callers have to let the invincibility
        // window pass first.
        EXPECT_TRUE(Damagable(c).TakeDamage(d, result));
        return result;
    }
    // Read anew for each hit, because physics keeps moving the bones.
    engine::Vector3 At(Character& c, HumanBodyBones bone) { return Body(c).GetBone(bone)->Position(); }
    // Asks for the body part, not the bone: a torn bone can still be fetched with GetBone, but it
    // no longer counts as a part.
    bool Attached(Character& c, HumanBodyBones bone) {
        BodyPart* part = nullptr;
        return Body(c).TryGetBodypart(bone, part);
    }

    Character* enemy = nullptr;
};

TEST_F(DismembermentTest, TheNearestPartIsTornAndThrownAwayFromTheHips) {
    struct Case {
        HumanBodyBones hitAt, torn;
        bool flies; // a leg standing on the ground is pushed into it
    } cases[] = {{HumanBodyBones::LeftLowerArm, HumanBodyBones::LeftLowerArm, true},
                 {HumanBodyBones::RightUpperArm, HumanBodyBones::RightUpperArm, true},
                 {HumanBodyBones::RightLowerLeg, HumanBodyBones::RightLowerLeg, false},
                 // The trunk stays: a hit at the hips takes the nearest limb instead.
                 {HumanBodyBones::Hips, HumanBodyBones::RightUpperLeg, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::HumanBoneName(c.hitAt));
        // A shift of 0.001 keeps the point off the exact centre of the bone while leaving that
        // bone the nearest.
        const engine::Vector3 point = At(*enemy, c.hitAt) + engine::Vector3(0.001f, 0, 0);
        DamageResult r = HitAt(*enemy, point);
        // A dealer's hit lands in a physics step; its frame's end takes the torn joint away.
        engine.Frame(0);
        engine::Transform* torn = Body(*enemy).GetBone(c.torn);
        EXPECT_EQ(r.detachedBodypart.Get(), torn);
        EXPECT_FALSE(r.causeOfDeath || r.isHeadShot);
        EXPECT_FALSE(Attached(*enemy, c.torn));
        EXPECT_EQ(torn->Parent(), nullptr) << "out of the body";
        EXPECT_EQ(torn->gameObject().Layer(), GameLayers::DEAD_BODY);
        // Thrown by the blast: moving fast, away from the hips.
        engine.Frame(STEP);
        const engine::Vector3 away = torn->Position() - Body(*enemy).PhysicsHips()->transform().Position();
        const engine::Vector3 v = torn->gameObject().GetComponent<engine::Rigidbody>()->Velocity();
        if (c.flies) {
            // Projects the velocity onto the line away from the hips, so speed in another
            // direction does not count as being thrown away.
            EXPECT_GT(engine::Vector3::Dot(v, away.Normalized()), 1.0f) << "thrown away";
        }
        Run(0.2f);
    }
    EXPECT_FALSE(Damagable(*enemy).Dead());
    // The shipped enemy starts with ten parts and four were torn. The lower right arm keeps its
    // entry although the upper arm above it is gone. Four hits of 10 leave 60 health, so the enemy
    // lives.
    EXPECT_EQ(Body(*enemy).GetAllBodyparts().size(), size_t(6));
}

TEST_F(DismembermentTest, AHeadTornFromTheLivingIsAHeadShotKillOnce) {
    std::vector<engine::Vector3> popups;
    quorvel::Runtime::Callback<const quorvel::Runtime::UI::PopupEventData&> popup(
        [&](const quorvel::Runtime::UI::PopupEventData& data) { popups.push_back(data.worldPos); });
    Asset<quorvel::Runtime::UI::PopupEvent>("characters/events/Headshot").BindEvent(popup);
    std::vector<std::string> heard;
    Damagable(*enemy).onDeath.Add(
        [&](const DamageResult& r) { heard.push_back(r.isHeadShot ? "death by head shot" : "death"); });
    Damagable(*enemy).onDamage.Add(
        [&](const DamageResult& r) { heard.push_back(r.isHeadShot ? "damage, head shot" : "damage"); });

    // 10 damage could not kill an enemy with 100 health; losing the head does.
    DamageResult r = HitAt(*enemy, At(*enemy, HumanBodyBones::Head), 10);
    EXPECT_TRUE(r.causeOfDeath && r.isHeadShot);
    EXPECT_EQ(r.detachedBodypart.Get(), Body(*enemy).GetBone(HumanBodyBones::Head));
    EXPECT_TRUE(Damagable(*enemy).Dead());
    // Death comes first, the reverse of a kill by lost health, because tearing off the head kills
    // before the damage notice goes out.
    EXPECT_EQ(heard, (std::vector<std::string>{"death by head shot", "damage, head shot"}));
    ASSERT_EQ(popups.size(), 1u);
    // No frame has run since the hit, so the head has not moved and the positions can be compared
    // exactly.
    EXPECT_EQ(popups[0], r.detachedBodypart->Position()) << "over the torn head";

    // Waits out the invincibility window, so the refusal below can only come from being dead.
    Run(0.3f);
    DamageResult again;
    EXPECT_FALSE(Damagable(*enemy).TakeDamage(r.damage, again)) << "the dead take no more hits";
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(DismembermentTest, AHitThatKillsAnywayIsNoHeadShot) {
    // 500 exceeds the enemy's health, so the damage itself is the cause of death. The head still
    // comes off, but the result is not marked as a head shot.
    DamageResult r = HitAt(*enemy, At(*enemy, HumanBodyBones::Head), 500);
    EXPECT_EQ(r.detachedBodypart.Get(), Body(*enemy).GetBone(HumanBodyBones::Head));
    EXPECT_TRUE(r.causeOfDeath);
    EXPECT_FALSE(r.isHeadShot);
    EXPECT_TRUE(Damagable(*enemy).Dead());
}

TEST_F(DismembermentTest, EveryHitTearsAPartUntilOnlyTheTrunkIsLeft) {
    // The hero takes no head shots: its head comes off like any limb.
    Character& hero = Spawn("characters/prefabs/Hero", {3, 0, 0});
    Run(0.3f);
    const size_t parts = Body(hero).GetAllBodyparts().size();
    int torn = 0;
    // Two hits more than there are parts, to show that further hits still land but find nothing to
    // tear.
    for (size_t i = 0; i < parts + 2; ++i) {
        // A value of 0 still counts as a hit and tears a part, but costs no health, so the hero
        // outlives all of them. Aiming at the spine takes the nearest limb still attached.
        DamageResult r = HitAt(hero, At(hero, HumanBodyBones::Spine), 0);
        if (r.detachedBodypart) ++torn;
        Run(0.15f);
    }
    // Every part but the spine comes off, one for each hit.
    EXPECT_EQ(torn, int(parts) - 1);
    ASSERT_EQ(Body(hero).GetAllBodyparts().size(), size_t(1));
    EXPECT_EQ(Body(hero).GetAllBodyparts()[0]->type, HumanBodyBones::Spine);
    EXPECT_FALSE(Damagable(hero).Dead());

    // A hit that does not ask for it tears nothing.
    DamageResult r = HitAt(*enemy, At(*enemy, HumanBodyBones::LeftLowerArm), 10, false);
    EXPECT_FALSE(r.detachedBodypart);
    EXPECT_TRUE(Attached(*enemy, HumanBodyBones::LeftLowerArm));
}

// Run() steps real (unscaled) seconds, whatever the time scale does meanwhile.
struct SlowMotionTest : chartest::CharacterFixture {
    engine::AnimationCurve curve = engine::AnimationCurve::Linear(0, 0.2f, 1, 1);
};

TEST_F(SlowMotionTest, TheCurveIsFollowedInRealTimeAndTimeRunsAtOneAfterIt) {
    SlowMotion::Begin(curve, 1.0f);
    EXPECT_TRUE(SlowMotion::EffectRunning());
    struct Point {
        // The curve rises in a straight line from 0.2 to 1 over 1 s, so at 0.25 s the scale is 0.2
        // + 0.8 x 0.25 = 0.4.
        float realTime, scale;
    } points[] = {{0.25f, 0.4f}, {0.5f, 0.6f}, {0.75f, 0.8f}};
    float at = 0;
    for (const Point& p : points) {
        // The points are times since the start, so only the difference from the previous one is
        // run.
        Run(p.realTime - at);
        at = p.realTime;
        // The tolerance of 0.02 equals 0.025 s on this curve, room for the effect advancing in
        // whole frames.
        EXPECT_NEAR(engine::Time::TimeScale(), p.scale, 0.02f) << "after " << p.realTime << " s";
    }
    // Brings the total to 1.05 s, just past the end.
    Run(0.3f);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(SlowMotion::EffectRunning());
    EXPECT_EQ(engine::Time::FixedDeltaTime(), STEP) << "the physics step stays";
}

TEST_F(SlowMotionTest, ASecondHitRestartsTheCurveFromItsStart) {
    SlowMotion::Begin(curve, 1.0f);
    Run(0.2f);
    const float before = engine::Time::TimeScale();
    SlowMotion::Begin(curve, 1.0f);
    engine.Frame(STEP);
    EXPECT_LT(engine::Time::TimeScale(), before) << "back near the curve's start";
    // About 1.1 s after the first start but only 0.9 s after the second, so an effect still timed
    // from the first would be over.
    Run(0.9f);
    EXPECT_TRUE(SlowMotion::EffectRunning()) << "1 s from the second hit, not the first";
    EXPECT_LT(engine::Time::TimeScale(), 1.0f);
    Run(0.2f);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(SlowMotion::EffectRunning());
}

TEST_F(SlowMotionTest, ACurveEndingSlowStillGivesTimeBackAtTheEnd) {
    // The duration stretches the curve: 0.3 s of 0.5 s is 0.6 of the way, where the scale is 0.1 +
    // 0.2 x 0.6 = 0.22.
    SlowMotion::Begin(engine::AnimationCurve::Linear(0, 0.1f, 1, 0.3f), 0.5f);
    Run(0.3f);
    EXPECT_LT(engine::Time::TimeScale(), 0.3f);
    Run(0.3f);
    // After 0.6 s the effect has ended and the scale is 1, not the curve's last value of 0.3.
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
}

} // namespace
