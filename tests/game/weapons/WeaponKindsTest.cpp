// The weapons with extra behaviour: the chainsaw's running chain, the flail's links and the beam.
#include "WeaponsFixture.h"

#include "game/weapons/Chainsaw.h"
#include "game/weapons/HitboxTransferer.h"
#include "game/weapons/PlasmaBeam.h"
#include "game/weapons/SegmentedWeapon.h"

using namespace Game::Characters;

namespace {

// Puts one special weapon at a time into the fixture's scene, steps real frames and compares the
// outcome with numbers set in the fixture's small prefabs. The chain test reads which model is
// active after each frame. The flail and beam tests also spawn an enemy and read its health. Both
// make the hero the damage dealer's owner by hand, because these weapons are placed directly and
// never pass through the controller.
struct WeaponKindsTest : weapontest::WeaponsFixture {
    engine::GameObject& Place(const char* prefab, const engine::Vector3& at) {
        return db.FindPrefab(prefab)->Instantiate(at, engine::Quaternion::Identity());
    }
};

} // namespace

TEST_F(WeaponKindsTest, TheChainFlipsEverySixFrames) {
    engine::GameObject& saw = Place("tests/Chainsaw", {0, 5, -3});
    // Either child may be missing, so the lookup yields null and the assertion below stops the
    // test before the loop dereferences it.
    engine::GameObject* a = saw.transform().Find("A") ? &saw.transform().Find("A")->gameObject() : nullptr;
    engine::GameObject* b = saw.transform().Find("B") ? &saw.transform().Find("B")->gameObject() : nullptr;
    ASSERT_TRUE(a && b);
    std::string seen;
    for (int i = 0; i < 14; ++i) {
        engine.Frame(STEP);
        // Sampled after the frame has run, with A taking precedence and '-' marking a frame that
        // shows neither model. The swap falls in the sixth frame, so the string is 5 A, 6 B and 3
        // A, 14 in all.
        seen += a->ActiveSelf() ? 'A' : (b->ActiveSelf() ? 'B' : '-');
    }
    // A is shown from the start; the first update is in the frame it starts, and after that the
    // models swap every sixth update.
    EXPECT_EQ(seen, "AAAAABBBBBBAAA");
}

TEST_F(WeaponKindsTest, FlailLinksAreSegmentsThatHitLikeTheBlade) {
    engine::GameObject& flail = Place("tests/Flail", {0, 5, -3});
    Run(0.02f);
    auto* weapon = flail.GetComponent<SegmentedWeapon>();
    ASSERT_EQ(weapon->Segments().size(), 2u) << "jointed, active, not the weapon's own body";
    for (const SegmentedWeapon::Segment& s : weapon->Segments()) {
        EXPECT_EQ(s.rigidbody->SolverIterations(), 12);
        EXPECT_EQ(s.rigidbody->SolverVelocityIterations(), 3);
        EXPECT_EQ(s.rigidbody->MaxAngularVelocity(), 30);
        EXPECT_EQ(s.joint->AngularXDrive().positionSpring, 5);
        EXPECT_EQ(s.joint->AngularYZDrive().positionDamper, 2);
        EXPECT_NE(s.rigidbody->gameObject().GetComponent<HitboxTransferer>(), nullptr);
    }
    Character& enemy = Spawn("characters/prefabs/Enemy", {3, 0, 0});
    Run(0.05f);
    flail.GetComponent<WeaponComponent>()->DamageDealer()->owner = DamagableRef(&Damagable(*hero));
    auto* chest =
        Body(enemy).GetBone(engine::HumanBodyBones::Spine)->gameObject().GetComponent<engine::Collider>();
    ASSERT_NE(chest, nullptr);
    // Calls the link's trigger handler directly, so the hit needs no physical overlap. The enemy
    // goes from 100 to 60.
    weapon->Segments()[1].rigidbody->gameObject().GetComponent<HitboxTransferer>()->OnTriggerEnter(*chest);
    EXPECT_FLOAT_EQ(Damagable(enemy).health, 60) << "the blade's 40 through a link";
}

TEST_F(WeaponKindsTest, TheBeamHurtsWhatItMeetsAndStretchesToIt) {
    // Away from the hero at the origin.
    Character& enemy = Spawn("characters/prefabs/Enemy", {7, 0, 0});
    Run(0.3f);
    // The muzzle is turned 90 degrees about y, so the beam runs along +x from x = 5. Its 4 m would
    // reach x = 9, well past the enemy at 7.
    engine::GameObject& beam = Place("tests/Beam", {5, 1.2f, 0});
    auto* plasma = beam.GetComponent<PlasmaBeam>();
    beam.GetComponent<WeaponComponent>()->DamageDealer()->owner = DamagableRef(&Damagable(*hero));
    engine::Transform* ray = beam.transform().Find("Ray");
    EXPECT_EQ(ray, nullptr) << "the ray mesh leaves the weapon for the scene's root";
    engine.Frame(STEP);
    EXPECT_LT(Damagable(enemy).health, 100);
    EXPECT_LT(plasma->EndPoint().x, 7.0f);
    EXPECT_GT(plasma->EndPoint().x, 6.4f) << "stops on the enemy's body";

    // Pointed away, it reaches its full length and hurts nothing more.
    beam.transform().SetRotation(engine::Quaternion::Euler(0, 180, 0));
    // Read after the turn but before another frame, so damage from the first frame is already in
    // it.
    const float health = Damagable(enemy).health;
    Run(0.2f);
    EXPECT_EQ(Damagable(enemy).health, health);
    // Turned by 180 degrees the beam runs along -x and ends at 5 - 4 = 1.
    EXPECT_NEAR(plasma->EndPoint().x, 1, 1e-3f);
    // Looked up by name in the whole scene, since the mesh is no longer a child of the beam.
    engine::GameObject* mesh = engine::GameObject::Find("Ray");
    ASSERT_NE(mesh, nullptr);
    EXPECT_NEAR(mesh->transform().LocalScale().y, 2, 1e-3f) << "4 m x 0.5";
    EXPECT_NEAR(mesh->transform().Position().x, 3, 1e-3f) << "half way along";
    engine::Object::Destroy(&beam);
    // Gives the destruction a frame to take effect before the name is looked up again.
    Run(0.02f);
    EXPECT_EQ(engine::GameObject::Find("Ray"), nullptr) << "gone with the beam";
}
