// The active ragdoll frame by frame on the shipped characters: they stand in "Idle", follow
// "Combat", go down with balance off and stand up again with it on; the ground test, a missing
// bone and a torn-off part; and the joint targets on joints set up along other axes.
#include "CharacterFixture.h"

#include "engine/animation/BoneMap.h"
#include "engine/physics/ConfigurableJoint.h"

#include <algorithm>
#include <cstdio>

using namespace Game::Characters;
using engine::HumanBodyBones;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Hips below this (the rigs put them at 0.9 to 1.04 m) is not standing; below FALLEN is lying.
constexpr float STANDING = 0.8f, FALLEN = 0.4f;
// A shove at the chest like a heavy hit's knockback.
constexpr float SHOVE = 60.0f;

// Puts the ground in place before the test body runs, so a test only has to spawn its characters.
struct ActiveRagdollTest : chartest::CharacterFixture {
    ActiveRagdollTest() { Ground(); }

    // World height of the simulated hips, not of the animated skeleton that the body follows.
    static float Hips(Character& c) { return Body(c).PhysicsHips()->transform().Position().y; }
    // An impulse acts once, changing the velocity by SHOVE divided by the mass, so the spine's
    // body gets its whole push in a single step.
    static void Shove(Character& c) {
        Body(c)
            .GetBone(HumanBodyBones::Spine)
            ->gameObject()
            .GetComponent<engine::Rigidbody>()
            ->AddForce({0, 0, SHOVE}, engine::ForceMode::Impulse);
    }
    // How far the joints have come apart: each body's pivot against where its joint holds it.
    static float WidestJointGap(Character& c) {
        float gap = 0;
        for (BodyPart* part : Body(c).GetAllBodyparts()) {
            // A part's joint must exist and have a connected body, since both are dereferenced
            // here.
            engine::ConfigurableJoint& j = *part->physicsJoint;
            // The two anchors are local to different bodies, so both are taken to world space
            // before they are compared. A joint that holds gives a distance near zero.
            Vector3 held = j.ConnectedBody()->transform().TransformPoint(j.ConnectedAnchor());
            gap = std::max(gap, Vector3::Distance(held, j.transform().TransformPoint(j.Anchor())));
        }
        return gap;
    }
    // Runs until `done` or the time is up; the seconds it took, or -1.
    template <typename F> float RunUntil(float seconds, F done) {
        // The added half rounds to the nearest step count, because the division can land just
        // under a whole number and the cast would drop a step. `done` is asked after each frame,
        // so the shortest answer is one STEP and a negative one can only mean that time ran out.
        for (int i = 0; i < int(seconds / STEP + 0.5f); ++i) {
            engine.Frame(STEP);
            if (done()) return float(i + 1) * STEP;
        }
        return -1;
    }
};

TEST_F(ActiveRagdollTest, TheHeroDroppedOnTheGroundStandsForTenSeconds) {
    Character& hero = Spawn("characters/prefabs/Hero", {0, 0.2f, 0});
    // Lets the drop from 0.2 m settle, so the landing does not count in the measurements.
    Run(0.5f);
    float lowest = 10, widestGap = 0;
    bool alwaysOnGround = true;
    // 1000 steps of 0.01 s are the ten seconds.
    for (int i = 0; i < 1000; ++i) {
        engine.Frame(STEP);
        lowest = std::min(lowest, Hips(hero));
        widestGap = std::max(widestGap, WidestJointGap(hero));
        alwaysOnGround = alwaysOnGround && Body(hero).OnGround();
    }
    std::printf("hips lowest %.3f m, widest joint gap %.4f m\n", lowest, widestGap);
    EXPECT_GT(lowest, STANDING);
    EXPECT_LT(widestGap, 0.05f) << "no joint torn apart";
    EXPECT_TRUE(alwaysOnGround);
}

TEST_F(ActiveRagdollTest, WithBalanceOffAShoveFellsThemAndWithBalanceOnTheyStandAgain) {
    for (const char* prefab :
         {"characters/prefabs/Hero", "characters/prefabs/Enemy", "characters/prefabs/Hostage"}) {
        SCOPED_TRACE(prefab);
        Character& c = Spawn(prefab, {0, 0.2f, 0});
        Run(1.0f);
        ActiveRagdoll& body = Body(c);
        // Measured on each rig before the first shove, because their hips differ in height: 0.9 m
        // gives a limit of 0.72 m, 1.04 m gives about 0.83 m.
        const float standing = 0.8f * Hips(c);
        // Balance on: the same shove leaves it standing.
        Shove(c);
        // A negative result means the hips never dropped under the limit in those 2 s.
        EXPECT_LT(RunUntil(2.0f, [&] { return Hips(c) < standing; }), 0);

        body.SetUseBalance(false);
        // The balance spring sits on the "Balancer" child. Its strength is read with no frame in
        // between, so SetUseBalance has to act at once.
        auto* spring = c.transform().Find("Balancer")->gameObject().GetComponent<engine::SpringJoint>();
        EXPECT_EQ(spring->Spring(), 0.0f);
        EXPECT_FALSE(body.UseBalance());
        Shove(c);
        // Uses the lower FALLEN limit, so a stagger or a crouch is not taken for a fall.
        float fell = RunUntil(2.0f, [&] { return Hips(c) < FALLEN; });
        EXPECT_GT(fell, 0) << "falls within 2 s";
        Run(0.5f);
        Vector3 balancer = spring->transform().Position(), hips = body.PhysicsHips()->transform().Position();
        // With the spring at zero the balancer must still sit 0.6 m above the hips, within 5 cm,
        // even while the body lies down.
        EXPECT_NEAR(Vector3::Distance(balancer, hips + Vector3(0, 0.6f, 0)), 0, 0.05f)
            << "the balancer keeps following the hips";

        // Balance on again: up within 3 s, and steady on its feet by then.
        body.SetUseBalance(true);
        float stood = -1, lowestAtTheEnd = 10;
        for (int i = 0; i < 300; ++i) {
            engine.Frame(STEP);
            // Keeps the first moment above the limit; `stood` is no longer negative after that, so
            // a later wobble can't overwrite it.
            if (stood < 0 && Hips(c) > standing) stood = float(i + 1) * STEP;
            // Steps 250 to 299 are the last half second. The lowest height there tells steady
            // standing from a brief jump over the limit.
            if (i >= 250) lowestAtTheEnd = std::min(lowestAtTheEnd, Hips(c));
        }
        EXPECT_GT(stood, 0) << "stands again within 3 s";
        EXPECT_GT(lowestAtTheEnd, standing) << "and stays up";
        std::printf("%s: fell in %.2f s, up in %.2f s, hips %.2f m at the end\n", prefab, fell, stood,
                    Hips(c));
        // Removed at once, since the next prefab spawns on the same spot and would collide with
        // this one.
        engine::Object::DestroyImmediate(&c.gameObject());
    }
}

TEST_F(ActiveRagdollTest, TheBodyFollowsCombat) {
    Character& hero = Spawn("characters/prefabs/Hero", {0, 0.2f, 0});
    Run(1.0f);
    Body(hero).Animator()->Play("Combat");
    // Gives the body time to leave "Idle" and settle into the new animation before the angles are
    // measured.
    Run(1.5f);
    float worst = 0;
    for (int i = 0; i < 100; ++i) {
        engine.Frame(STEP);
        float sum = 0;
        // Local rotations are compared, so each bone is judged against its parent and a lean of
        // the whole body is not counted again in each limb.
        for (BodyPart* part : Body(hero).GetAllBodyparts())
            sum += Quaternion::Angle(part->physicsJoint->transform().LocalRotation(),
                                     part->animatedTransform->LocalRotation());
        // The mean over the parts in one step, and then the worst step of the 100. With ten parts,
        // one bone 30 degrees off adds 3 to the mean, so a single bad bone can stay under the
        // limit of 8.
        worst = std::max(worst, sum / float(Body(hero).GetAllBodyparts().size()));
    }
    std::printf("mean bone angle from the animated pose, worst step: %.1f deg\n", worst);
    EXPECT_LT(worst, 8.0f);
    EXPECT_GT(Hips(hero), STANDING);
}

TEST_F(ActiveRagdollTest, TheGroundTestIsTrueStandingFalseInTheAirAndFalseWithoutCheckPoints) {
    // Dropped from 3 m, it falls about 0.8 m in the 40 steps below (half of 9.81 times 0.4
    // squared), so it is still in the air when they end.
    Character& falling = Spawn("characters/prefabs/Hero", {0, 3, 0});
    Character& blind = Spawn("characters/prefabs/Hero", {3, 0, 0});
    ActiveRagdoll& blindBody =
        blind.GetComponent<ActiveRagdoll>() ? *blind.GetComponent<ActiveRagdoll>() : Body(blind);
    // Looks the list up by its registered name and empties it before the first frame runs.
    // `address` gives an untyped pointer, so the cast has to match the field's declared type
    // exactly; if that type changes, this line must change with it.
    const engine::FieldInfo& points = *engine::TypeRegistry::Of(blindBody)->FindField("_groundCheckPoints");
    static_cast<std::vector<engine::Ref<engine::Transform>>*>(points.address(&blindBody))->clear();
    bool airborneSeenOnGround = false, blindEver = false;
    for (int i = 0; i < 40; ++i) {
        engine.Frame(STEP);
        airborneSeenOnGround = airborneSeenOnGround || Body(falling).OnGround();
        blindEver = blindEver || Body(blind).OnGround();
    }
    EXPECT_FALSE(airborneSeenOnGround) << "in the air";
    Run(2.0f);
    EXPECT_TRUE(Body(falling).OnGround()) << "landed";
    // Asked once more after the 2 s run, when the other character has landed: without check points
    // the answer must stay false.
    blindEver = blindEver || Body(blind).OnGround();
    EXPECT_FALSE(blindEver);
}

TEST_F(ActiveRagdollTest, ABoneMissingFromThePhysicalSkeletonGivesNoPartAndTheRestWorks) {
    Character& hero = Spawn("characters/prefabs/Hero", {0, 0.2f, 0});
    auto* physical = hero.transform().Find("Physical")->gameObject().GetComponent<engine::BoneMap>();
    // Fetched before the entry is cleared, since the map can't give it afterwards; the collider
    // check below needs it.
    engine::Transform* forearm = physical->GetBoneTransform(HumanBodyBones::LeftLowerArm);
    // Cleared before the first frame runs, so the ragdoll has to work without this bone from the
    // start.
    physical->SetBone(HumanBodyBones::LeftLowerArm, nullptr);
    Run(2.0f);
    ActiveRagdoll& body = Body(hero);
    BodyPart* part = nullptr;
    EXPECT_FALSE(body.TryGetBodypart(HumanBodyBones::LeftLowerArm, part));
    // One fewer than the ten parts of a whole body.
    EXPECT_EQ(body.GetAllBodyparts().size(), size_t(9));
    EXPECT_EQ(body.GetBone(HumanBodyBones::LeftLowerArm), nullptr);
    for (const auto& c : body.BodyColliders())
        EXPECT_NE(&c->transform(), forearm);
    EXPECT_TRUE(body.TryGetBodypart(HumanBodyBones::RightLowerArm, part));
    EXPECT_GT(Hips(hero), STANDING);
}

TEST_F(ActiveRagdollTest, AnExtractedPartFliesFreeAndItsBoneIsStillKnown) {
    Character& hero = Spawn("characters/prefabs/Hero", {0, 0.2f, 0});
    Run(1.0f);
    ActiveRagdoll& body = Body(hero);
    BodyPart* arm = nullptr;
    // An ASSERT, because `arm` is dereferenced below and has to be valid.
    ASSERT_TRUE(body.TryGetBodypart(HumanBodyBones::RightUpperArm, arm));
    // Kept from before the extraction, to show that GetBone still returns the same transform
    // afterwards.
    engine::Transform* bone = body.GetBone(HumanBodyBones::RightUpperArm);
    body.ExtractBodypart(*arm);
    // This passes `arm` as the output again, so it no longer stands for the extracted part from
    // here on.
    EXPECT_FALSE(body.TryGetBodypart(HumanBodyBones::RightUpperArm, arm));
    EXPECT_EQ(std::count_if(body.GetAllBodyparts().begin(), body.GetAllBodyparts().end(),
                            [](BodyPart* p) { return p->type == HumanBodyBones::RightUpperArm; }),
              0);
    EXPECT_EQ(body.GetBone(HumanBodyBones::RightUpperArm), bone);
    EXPECT_EQ(bone->Parent(), nullptr) << "out of the hierarchy";
    Run(2.0f);
    EXPECT_EQ(bone->gameObject().GetComponent<engine::ConfigurableJoint>(), nullptr);
    // The upper arm hangs well above this height on a standing hero, so being below it means it
    // came down on its own.
    EXPECT_LT(bone->Position().y, 0.5f) << "the arm fell";
    EXPECT_GT(Hips(hero), STANDING) << "the hero stands on";
}

// A bone jointed to a fixed parent, its joint set up along other axes: driven by its body part,
// it reaches the animated bone's local rotation, starting from a turned rest pose too.
TEST_F(ActiveRagdollTest, ABodyPartReachesItsAnimatedRotationWhateverTheJointAxes) {
    // Without gravity the drives alone turn the bone, so the final angle shows the target's error
    // and not a sag under weight.
    engine::Physics::SetGravity({0, 0, 0});
    struct Case {
        Vector3 axis, secondary;
        Quaternion rest;
    } cases[] = {
        {{1, 0, 0}, {0, 1, 0}, Quaternion::Identity()},
        {{0, 0, 1}, {0, 1, 0}, Quaternion::Identity()},
        {{0, 1, 0}, {1, 0, 0}, Quaternion::Euler(0, 30, 0)},
        {Vector3(1, 1, 0).Normalized(), {0, 0, 1}, Quaternion::Euler(10, -20, 5)},
    };
    // Turned about all three axes, so a mix-up between the joint's axes and the bone's would show.
    const Quaternion target = Quaternion::Euler(20, 35, -15);
    for (const Case& c : cases) {
        auto& parent = engine::GameObject::Create("Parent");
        parent.transform().SetPosition({0, 5, 0});
        // Kinematic, so the bone's pull can't move its parent.
        parent.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
        auto& go = engine::GameObject::Create("Bone");
        go.transform().SetParent(&parent.transform(), false);
        go.transform().SetLocalPosition({0, -0.3f, 0});
        // Set before the body and the joint are added, so both begin from the turned rest pose.
        go.transform().SetLocalRotation(c.rest);
        go.AddComponent<engine::BoxCollider>().SetSize({0.1f, 0.4f, 0.1f});
        go.AddComponent<engine::Rigidbody>();
        auto& joint = go.AddComponent<engine::ConfigurableJoint>();
        joint.SetConnectedBody(parent.GetComponent<engine::Rigidbody>());
        // The box is 0.4 high, so this is the middle of its top face, and the bone swings from
        // there.
        joint.SetAnchor({0, 0.2f, 0});
        joint.SetAxis(c.axis);
        joint.SetSecondaryAxis(c.secondary);
        // With all three linear motions locked, rotation is the only freedom left for the drives.
        joint.SetXMotion(engine::ConfigurableJointMotion::Locked);
        joint.SetYMotion(engine::ConfigurableJointMotion::Locked);
        joint.SetZMotion(engine::ConfigurableJointMotion::Locked);
        engine::JointDrive drive;
        drive.positionSpring = 50;
        drive.positionDamper = 2;
        // The X drive covers the turn about the joint's axis and the YZ drive the other two; with
        // one alone part of the target would go undriven.
        joint.SetAngularXDrive(drive);
        joint.SetAngularYZDrive(drive);
        auto& animated = engine::GameObject::Create("Animated bone");
        animated.transform().SetLocalRotation(target);
        engine.Frame(STEP);
        BodyPart part(animated.transform(), joint, HumanBodyBones::Hips);
        for (int i = 0; i < 300; ++i) {
            // The target is refreshed before each step, 300 times or 3 s, which is time for the
            // damped springs to settle within 2 degrees.
            part.RefreshTarget();
            engine.Frame(STEP);
        }
        EXPECT_LT(Quaternion::Angle(go.transform().LocalRotation(), target), 2.0f)
            << "axis " << c.axis.x << " " << c.axis.y << " " << c.axis.z;
        // Takes the bone with it, as its child; the animated bone has no parent and is destroyed
        // separately.
        engine::Object::DestroyImmediate(&parent);
        engine::Object::DestroyImmediate(&animated);
    }
    // Undoes the zero gravity set at the top.
    engine::Physics::SetGravity({0, -9.81f, 0});
}

} // namespace
