// The rig builder and the shipped characters: prefabs in step with their rig files, both
// skeletons answering bone lookups, the eleven bodies and their joints, proportions, the
// clips the game plays, and rig files that are refused.
#include "RigFixture.h"

#include "engine/animation/AnimatorController.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/Log.h"
#include "engine/math/Bounds.h"
#include "engine/render/MeshRenderer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

using namespace engine;
using rigtest::Character;

namespace {

namespace fs = std::filesystem;

// The bones expected to carry a Rigidbody on the physical skeleton. Hips is the one entry without
// a parent body, so a loop that looks up parents must deal with it first.
const HumanBodyBones BODY_BONES[] = {
    HumanBodyBones::Hips,          HumanBodyBones::Spine,         HumanBodyBones::Head,
    HumanBodyBones::LeftUpperArm,  HumanBodyBones::LeftLowerArm,  HumanBodyBones::RightUpperArm,
    HumanBodyBones::RightLowerArm, HumanBodyBones::LeftUpperLeg,  HumanBodyBones::LeftLowerLeg,
    HumanBodyBones::RightUpperLeg, HumanBodyBones::RightLowerLeg,
};

struct RigTest : rigtest::RigFixture {};

// Rebuilds each prefab description from its rig file and compares it with the shipped prefab. The
// comparison is between parsed JSON values, so layout and the order of members in the files make
// no difference, but any changed value does.
TEST_F(RigTest, ShippedPrefabsAreWhatTheirRigFilesBuild) {
    int rigs = 0;
    for (auto& entry : fs::recursive_directory_iterator(fs::path(QUORVEL_CONTENT_DIR) / "characters")) {
        std::string path = entry.path().string();
        if (!path.ends_with(".rig.json")) continue;
        ++rigs;
        // ".rig.json" is nine characters long, so cutting nine off "hero/Hero.rig.json" leaves
        // "hero/Hero", which becomes "hero/Hero.prefab.json".
        std::string prefab = path.substr(0, path.size() - 9) + ".prefab.json";
        // A missing prefab ends the test here with its path, before the reads below need the file.
        ASSERT_TRUE(fs::exists(prefab)) << prefab;
        nlohmann::json rig = SceneFile::ReadJson(path, path);
        nlohmann::json shipped = SceneFile::ReadJson(prefab, prefab);
        EXPECT_EQ(RigBuilder::Describe(RigBuilder::ReadDefinition(rig, path)), shipped)
            << prefab << " is out of date: run bin/rigbuild";
    }
    // Without this count a folder holding no rig files would pass, since the loop would check
    // nothing. Adding a character means raising the number.
    EXPECT_EQ(rigs, 3) << "hero, enemy and hostage";
}

TEST_F(RigTest, BothSkeletonsOfTheHeroAnswerBoneLookups) {
    Character hero = Spawn("characters/hero/Hero", {0, 0, 0});
    ASSERT_TRUE(hero.animated && hero.physical);
    // A wider set than the bones with bodies: Chest, Neck, RightHand and RightToes have no
    // Rigidbody but must still be found. Sides are mixed, so left and right are both sampled.
    const HumanBodyBones mapped[] = {
        HumanBodyBones::Hips,         HumanBodyBones::Spine,         HumanBodyBones::Chest,
        HumanBodyBones::UpperChest,   HumanBodyBones::Neck,          HumanBodyBones::Head,
        HumanBodyBones::LeftShoulder, HumanBodyBones::RightUpperArm, HumanBodyBones::LeftLowerArm,
        HumanBodyBones::RightHand,    HumanBodyBones::LeftUpperLeg,  HumanBodyBones::RightLowerLeg,
        HumanBodyBones::LeftFoot,     HumanBodyBones::RightToes,
    };
    for (HumanBodyBones bone : mapped) {
        Transform* a = hero.animated->GetBoneTransform(bone);
        Transform* p = hero.physical->GetBoneTransform(bone);
        // Stops before a null bone is dereferenced, and names the bone that failed.
        ASSERT_TRUE(a && p) << HumanBoneName(bone);
        EXPECT_EQ(a->gameObject().Name(), HumanBoneName(bone));
        EXPECT_EQ(p->gameObject().Name(), HumanBoneName(bone));
        // Each skeleton must answer with its own transform. Both use the same bone names, so the
        // name checks alone would not notice an animator handing out the other skeleton's bone.
        EXPECT_TRUE(a->IsChildOf(hero.animated->transform()));
        EXPECT_TRUE(p->IsChildOf(hero.physical->transform()));
        // World positions are compared, so an offset anywhere up either chain of parents shows
        // here.
        EXPECT_TRUE(Vector3::Approximately(a->Position(), p->Position(), 1e-5f))
            << HumanBoneName(bone) << ": the skeletons stand on each other";
    }
    // Bones the rig does not have give null rather than a nearby bone, so callers must test the
    // result.
    for (HumanBodyBones bone :
         {HumanBodyBones::LeftEye, HumanBodyBones::Jaw, HumanBodyBones::RightIndexDistal}) {
        EXPECT_EQ(hero.animated->GetBoneTransform(bone), nullptr) << HumanBoneName(bone);
        EXPECT_EQ(hero.physical->GetBoneTransform(bone), nullptr) << HumanBoneName(bone);
    }
    EXPECT_EQ(hero.animated->gameObject().GetComponentsInChildren<Rigidbody>().size(), 0u);
    EXPECT_EQ(hero.animated->gameObject().GetComponentsInChildren<Renderer>().size(), 0u)
        << "only the physical body is drawn";
    // More than eleven renderers means the drawn meshes are not simply one per body.
    EXPECT_GT(hero.physical->gameObject().GetComponentsInChildren<MeshRenderer>().size(), 11u);
}

TEST_F(RigTest, ElevenBodiesJoinedToTheirParentBodies) {
    Character hero = Spawn("characters/hero/Hero", {0, 0, 0});
    auto bodies = hero.physical->gameObject().GetComponentsInChildren<Rigidbody>();
    ASSERT_EQ(bodies.size(), size_t(RigBuilder::BODY_COUNT));
    // Parent here means the nearest bone that has a body, not the next bone up. Head joins to
    // Spine, for example, although the rig also has Chest, UpperChest and Neck bones.
    const std::map<HumanBodyBones, HumanBodyBones> parentBody = {
        {HumanBodyBones::Spine, HumanBodyBones::Hips},
        {HumanBodyBones::Head, HumanBodyBones::Spine},
        {HumanBodyBones::LeftUpperArm, HumanBodyBones::Spine},
        {HumanBodyBones::RightUpperArm, HumanBodyBones::Spine},
        {HumanBodyBones::LeftLowerArm, HumanBodyBones::LeftUpperArm},
        {HumanBodyBones::RightLowerArm, HumanBodyBones::RightUpperArm},
        {HumanBodyBones::LeftUpperLeg, HumanBodyBones::Hips},
        {HumanBodyBones::RightUpperLeg, HumanBodyBones::Hips},
        {HumanBodyBones::LeftLowerLeg, HumanBodyBones::LeftUpperLeg},
        {HumanBodyBones::RightLowerLeg, HumanBodyBones::RightUpperLeg},
    };
    float mass = 0;
    for (HumanBodyBones bone : BODY_BONES) {
        Transform* t = hero.physical->GetBoneTransform(bone);
        ASSERT_NE(t, nullptr);
        auto* body = t->gameObject().GetComponent<Rigidbody>();
        ASSERT_NE(body, nullptr) << HumanBoneName(bone);
        // Added before the hips are skipped below, so the total includes all eleven bodies.
        mass += body->Mass();
        EXPECT_FALSE(t->gameObject().GetComponents<Collider>().empty()) << HumanBoneName(bone);
        auto* joint = t->gameObject().GetComponent<ConfigurableJoint>();
        // The hips must leave the loop here: they have no entry in parentBody, and at() would
        // throw for them.
        if (bone == HumanBodyBones::Hips) {
            EXPECT_EQ(joint, nullptr) << "the hips are the free root";
            continue;
        }
        ASSERT_NE(joint, nullptr) << HumanBoneName(bone);
        Transform* expected = hero.physical->GetBoneTransform(parentBody.at(bone));
        // Compares body pointers, so a joint connected to the same bone of another character would
        // fail.
        EXPECT_EQ(joint->ConnectedBody(), expected->gameObject().GetComponent<Rigidbody>())
            << HumanBoneName(bone);
        // Locked linear motion holds the two bodies together at the joint, while limited angular
        // motion lets them turn within a range.
        EXPECT_EQ(joint->XMotion(), ConfigurableJointMotion::Locked);
        EXPECT_EQ(joint->AngularXMotion(), ConfigurableJointMotion::Limited);
        // The comparison is strict because equal limits would leave no room to turn about X.
        EXPECT_LT(joint->LowAngularXLimit().limit, joint->HighAngularXLimit().limit) << HumanBoneName(bone);
        EXPECT_LT(joint->AngularYLimit().limit, 90.0f) << "beyond 90 the joint's angles fold over";
        // The spring pulls the joint towards its target rotation and the damper slows that motion.
        // With both at zero the drive would do nothing and the limb would hang loose.
        EXPECT_GT(joint->AngularXDrive().positionSpring, 0.0f);
        EXPECT_GT(joint->AngularXDrive().positionDamper, 0.0f);
    }
    EXPECT_NEAR(mass, 50.0f, 0.01f);
    // Knees and elbows bend one way only.
    EXPECT_LE(hero.physical->GetBoneTransform(HumanBodyBones::LeftLowerLeg)
                  ->gameObject()
                  .GetComponent<ConfigurableJoint>()
                  ->HighAngularXLimit()
                  .limit,
              5.0f);
    // Elbows and knees use opposite signs. The knee's upper limit is at most 5, so it bends
    // towards negative angles; the elbow's lower limit is at least -5, so it bends towards
    // positive ones. One knee and one elbow stand for both sides.
    EXPECT_GE(hero.physical->GetBoneTransform(HumanBodyBones::RightLowerArm)
                  ->gameObject()
                  .GetComponent<ConfigurableJoint>()
                  ->LowAngularXLimit()
                  .limit,
              -5.0f);
}

// Builds rigs straight from a RigDefinition, without files, and measures the union of their
// collider boxes from floor to crown.
TEST_F(RigTest, BodiesSpanTheHeightAskedFor) {
    float x = 0;
    for (float height : {1.2f, 1.8f, 2.2f}) {
        RigDefinition d;
        d.height = height;
        // Leg lengths are absolute, so they have to be scaled along with the height. At 1.2 each
        // part is 0.288, and the whole leg takes 48 percent of the height at every size.
        d.upperLegLength = d.lowerLegLength = 0.24f * height;
        GameObject& rig = RigBuilder::Build(d);
        // The rigs stand at x = 2, 4 and 6, so they do not overlap one another.
        rig.transform().SetPosition({x += 2, 0, 0});
        Bounds bounds;
        bool first = true;
        for (Collider* c : rig.GetComponentsInChildren<Collider>()) {
            // Starts the union from a real collider, so whatever box a default Bounds holds cannot
            // count towards the height.
            if (first) bounds = c->WorldBounds();
            bounds.Encapsulate(c->WorldBounds());
            first = false;
        }
        EXPECT_NEAR(bounds.Min().y, 0.0f, 0.01f) << height << ": feet on the floor";
        EXPECT_NEAR(bounds.Max().y, height, 0.02f) << height << ": the top of the head";
    }
}

TEST_F(RigTest, TheSharedControllerPlaysTheStatesTheGameNames) {
    Character hero = Spawn("characters/hero/Hero", {0, 0, 0});
    EXPECT_EQ(hero.animated->CurrentStateName(), "Idle");
    EXPECT_EQ(hero.animated->UpdateMode(), AnimatorUpdateMode::AnimatePhysics);
    EXPECT_EQ(hero.physical->Controller(), nullptr);
    for (const char* name : {"Idle", "Combat", "Win", "HostageSave", "Fly"}) {
        // A new capture for each state, so an error logged by one state is not counted against the
        // next.
        LogCapture log;
        hero.animated->Play(name);
        // Moving on by 0.3 also shows that no transition leaves the state by itself in that time.
        hero.animated->Evaluate(0.3f);
        EXPECT_TRUE(hero.animated->IsInState(name));
        EXPECT_EQ(log.Count(LogLevel::Error), 0u) << name;
    }
    // The win pose raises the arms above the head.
    hero.animated->Play("Win");
    // Evaluating by zero applies the pose without moving time on, so the hands must already be
    // raised at the very start of the clip.
    hero.animated->Evaluate(0.0f);
    EXPECT_GT(hero.animated->GetBoneTransform(HumanBodyBones::LeftHand)->Position().y,
              hero.animated->GetBoneTransform(HumanBodyBones::Head)->Position().y);
    // The animator is still in Win here, so the trigger has to work from that state, and one step
    // of 0.01 must be enough to arrive in Fly.
    hero.animated->SetTrigger("Launch");
    hero.animated->Evaluate(0.01f);
    EXPECT_TRUE(hero.animated->IsInState("Fly"));
    for (const char* prefab : {"characters/enemy/Enemy", "characters/hostage/Hostage"}) {
        Character other = Spawn(prefab, {3, 0, 0});
        ASSERT_TRUE(other.animated && other.physical) << prefab;
        // The same controller object is expected, not an equal copy, so a change to it reaches all
        // three characters.
        EXPECT_EQ(other.animated->Controller(), hero.animated->Controller());
        EXPECT_EQ(other.physical->gameObject().GetComponentsInChildren<Rigidbody>().size(),
                  size_t(RigBuilder::BODY_COUNT));
    }
}

// Needs no fixture, because reading a definition builds no objects.
TEST(RigDefinition, RefusesUnknownMembersAndBadValues) {
    // Each message gives the file, the JSON path and the reason. A negative height and a height of
    // the wrong type share one message, and a fault in the document's root is reported at "/".
    struct Case {
        const char* json;
        std::string message;
    } cases[] = {
        {R"({"heigth": 1.8})", "Bad.rig.json: /heigth: unknown member 'heigth'"},
        {R"({"height": -1})", "Bad.rig.json: /height: expected a positive number"},
        {R"({"height": "tall"})", "Bad.rig.json: /height: expected a positive number"},
        {R"({"controller": 3})", "Bad.rig.json: /controller: expected a string"},
        {R"({"layer": 40})", "Bad.rig.json: /layer: a layer is 0 to 31"},
        {R"([1, 2])", "Bad.rig.json: /: expected an object of proportions"},
    };
    for (const Case& c : cases) {
        try {
            RigBuilder::ReadDefinition(nlohmann::json::parse(c.json), "Bad.rig.json");
            // Records the failure and goes on, so one accepted case does not hide the rest of the
            // table.
            ADD_FAILURE() << c.json << ": accepted";
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // A partial file is valid: the members it names are taken and the others, such as
    // upperArmLength, keep the defaults of RigDefinition.
    RigDefinition d =
        RigBuilder::ReadDefinition(nlohmann::json::parse(R"({"height": 1.5, "layer": 9})"), "Ok");
    EXPECT_FLOAT_EQ(d.height, 1.5f);
    EXPECT_EQ(d.layer, 9);
    EXPECT_FLOAT_EQ(d.upperArmLength, RigDefinition().upperArmLength);
}

} // namespace
