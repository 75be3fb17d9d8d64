// Skins on the shipped hero: the body's material through its body renderer, decorations on the
// physical bones, the dead-body paint, equipping through the inventory, and capes on the cloth.
#include "CharacterFixture.h"

#include "engine/cloth/Cloth.h"
#include "engine/render/BodyRenderer.h"
#include "game/characters/Cape.h"
#include "game/characters/CharacterSkinner.h"
#include "game/characters/ClothController.h"
#include "game/economy/items/Weapon.h"
#include "game/saving/InventorySave.h"
#include "game/saving/ItemsSave.h"

#include <vector>

using namespace Game::Characters;
using engine::HumanBodyBones;
using Game::Scripts::Runtime::Items::Skin;
using Game::Scripts::Runtime::Saving::InventorySave;

namespace {

// Decorations on a bone the hero lacks, a disabled one and one that is spawned.
const char* ODD_SKIN = R"({"type": "Skin", "fields": {"_decorations": [
  {"bone": "LeftEye", "decoration": {"$asset": "items/decorations/Crown"}},
  {"enabled": false, "bone": "Head", "decoration": {"$asset": "items/decorations/Horns"}},
  {"bone": "LeftHand", "decoration": {"$asset": "items/decorations/Nose"}, "localPosition": [0, -0.1, 0]}]}})";

// An item that is not a skin, for requests the skinner must ignore.
const char* WEAPON = R"({"type": "Weapon"})";

// A body of one plain mesh renderer, where an empty material slot would draw nothing of its own.
const char* PLAIN = R"({"root": {"name": "Plain", "components": [
  {"type": "MeshFilter", "fields": {"_primitive": "Capsule"}},
  {"type": "MeshRenderer", "fields": {"_materials": [{"$asset": "characters/materials/Skin"}]}},
  {"type": "Character", "fields": {"_renderer": {"$object": "Plain", "component": "MeshRenderer"}}},
  {"type": "DamagableCharacter"},
  {"type": "CharacterSkinner", "fields": {"_deadMaterial": {"$asset": "characters/materials/Dead"}}}]}})";

using Looks = std::vector<std::vector<engine::Material*>>;

// Looks are compared by material pointer, not by colour, so two materials that look alike still
// count as different.
struct SkinTest : chartest::CharacterFixture {
    SkinTest()
        : CharacterFixture({{"tests/Odd.asset.json", ODD_SKIN},
                            {"tests/Weapon.asset.json", WEAPON},
                            {"tests/Plain.prefab.json", PLAIN}}) {
        Ground();
        hero = &Spawn("characters/prefabs/Hero", {0, 0, 0});
        engine.Frame(STEP);
        // Taken before any test applies a skin. It is the reference for the body's own look, and
        // AllOf borrows its shape, so it must stay unchanged.
        authored = Parts();
    }

    CharacterSkinner& Skinner() { return hero->GetModule<CharacterSkinner>(); }
    Skin& SkinAsset(const char* name) { return Asset<Skin>(name); }
    // Each part of the body renderer's materials, slot by slot.
    Looks Parts() {
        Looks looks;
        // Works only for the shipped hero, whose renderer is a BodyRenderer. The Plain character
        // has a single mesh renderer and is checked through SharedMaterial instead.
        for (const auto& part : dynamic_cast<engine::BodyRenderer*>(hero->Renderer())->Parts()) {
            looks.emplace_back();
            for (const auto& m : part->SharedMaterials())
                looks.back().push_back(m.Get());
        }
        return looks;
    }
    // Starts from a copy of the authored look and overwrites every slot, so comparing with the
    // result also checks that no part or slot was added or lost.
    Looks AllOf(engine::Material* m) {
        Looks looks = authored;
        for (auto& part : looks)
            for (auto& slot : part)
                slot = m;
        return looks;
    }
    // The same snapshot as Parts, for a decoration's renderers. It holds plain pointers, so it
    // keeps the old materials for comparison after the decoration is repainted.
    static Looks Of(SkinDecoration& d) {
        Looks looks;
        for (const auto& r : d.Renderers()) {
            looks.emplace_back();
            for (const auto& m : r->SharedMaterials())
                looks.back().push_back(m.Get());
        }
        return looks;
    }
    // Finds a decoration by its parent, which must be the physical bone itself. If none matches,
    // the failure is recorded and the first decoration is returned, because a reference has to be;
    // with no decorations at all, at(0) throws and ends the test.
    SkinDecoration& On(HumanBodyBones bone) {
        for (const auto& d : Skinner().State().decorations)
            if (d && d->transform().Parent() == Body(*hero).GetBone(bone)) return *d;
        ADD_FAILURE() << "nothing on " << engine::HumanBoneName(bone);
        return *Skinner().State().decorations.at(0);
    }

    Character* hero = nullptr;
    Looks authored;
};

TEST_F(SkinTest, ASkinDressesTheBodyAndItsBonesAndComesOffAgain) {
    EXPECT_EQ(Skinner().State().skin, &Skin::None()) << "the test save names no skin";
    EXPECT_TRUE(Skinner().State().decorations.empty());
    // Each ApplySkin call should raise both events once, whether or not the skin differs from the
    // one worn, hence 2 and 2 after the repeated King.
    int before = 0, after = 0;
    Skinner().beforeSkinChange.Add([&](const RuntimeSkinState&) { ++before; });
    Skinner().afterSkinChange.Add([&](const RuntimeSkinState&) { ++after; });

    Skin& king = SkinAsset("items/skins/King");
    Skinner().ApplySkin(king);
    EXPECT_EQ(Parts(), AllOf(king.MainMaterial()));
    ASSERT_EQ(Skinner().State().decorations.size(), 2u) << "crown and cape";
    SkinDecoration& crown = On(HumanBodyBones::Head);
    // The crown must sit at the offset given in the skin, measured from the head bone.
    EXPECT_EQ(crown.transform().LocalPosition(), king.Decorations()[0].localPosition);
    EXPECT_NE(dynamic_cast<Cape*>(&On(HumanBodyBones::Spine)), nullptr);

    // The same skin again: off and on, fresh decorations.
    engine::Ref<SkinDecoration> oldCrown(&crown);
    Skinner().ApplySkin(king);
    // A frame has to pass before the old crown is really gone and its Ref turns empty.
    engine.Frame(STEP);
    EXPECT_FALSE(oldCrown) << "destroyed";
    // Still two, not four: the first pair was taken off before the second was put on.
    EXPECT_EQ(Skinner().State().decorations.size(), 2u);
    EXPECT_EQ(before, 2);
    EXPECT_EQ(after, 2);

    // No skin: the body's own look, accents and all, and nothing on the bones.
    engine::Ref<engine::GameObject> cloth(
        &dynamic_cast<Cape&>(On(HumanBodyBones::Spine)).MeshCloth()->gameObject());
    Skinner().ApplySkin(Skin::None());
    engine.Frame(STEP);
    // Equality with the first snapshot shows that every slot got its own material back, not one
    // material spread over the whole body.
    EXPECT_EQ(Parts(), authored);
    EXPECT_TRUE(Skinner().State().decorations.empty());
    EXPECT_FALSE(cloth) << "the cape's cloth left the hierarchy, so it is destroyed by hand";
}

TEST_F(SkinTest, OnlyEnabledDecorationsOnBonesTheCharacterHasAreSpawned) {
    // The test depends on this missing bone; if the hero had a LeftEye, the crown would rightly be
    // spawned and the count below would be wrong.
    ASSERT_EQ(Body(*hero).GetBone(HumanBodyBones::LeftEye), nullptr);
    Skinner().ApplySkin(SkinAsset("tests/Odd"));
    // Of three entries, the crown falls out for its missing bone and the horns for being disabled,
    // which leaves the nose on the left hand.
    ASSERT_EQ(Skinner().State().decorations.size(), 1u);
    EXPECT_EQ(On(HumanBodyBones::LeftHand).transform().LocalPosition(), engine::Vector3(0, -0.1f, 0));
    EXPECT_EQ(Parts(), authored) << "a skin without a material keeps the body's own";
}

TEST_F(SkinTest, DeathPaintsBodyAndDecorationsAndRevivalGivesBackWhatEachHad) {
    engine::Material& dead = Asset<engine::Material>("characters/materials/Dead");
    Skin& viking = SkinAsset("items/skins/Viking");
    Skinner().ApplySkin(viking);
    SkinDecoration& horns = On(HumanBodyBones::Head);
    // Snapshot of the horns before death, to be compared after the revival. The two checks that
    // follow make it meaningful: with two different materials, giving one of them back to every
    // part would be noticed.
    const Looks made = Of(horns);
    ASSERT_GT(made.size(), 1u);
    ASSERT_NE(made[0], made[1]) << "horns of two materials";

    Damagable(*hero).Die();
    EXPECT_EQ(Parts(), AllOf(&dead));
    // Each part must keep its number of slots while all of them turn to the dead material.
    for (const auto& slots : Of(horns))
        EXPECT_EQ(slots, std::vector<engine::Material*>(slots.size(), &dead));
    Damagable(*hero).Revive();
    // The body returns to the skin's material, not to the authored look, because the skin is still
    // worn.
    EXPECT_EQ(Parts(), AllOf(viking.MainMaterial()));
    EXPECT_EQ(Of(horns), made);

    // Without a skin the revived body shows its own material, not none.
    Skinner().ApplySkin(Skin::None());
    Run(0.2f);
    Damagable(*hero).Die();
    Damagable(*hero).Revive();
    EXPECT_EQ(Parts(), authored);

    // Placed three units to the side of the hero, who is still standing at the origin.
    Character& plain = Spawn("tests/Plain", {3, 1, 0});
    engine.Frame(STEP);
    // Remembered before death, since afterwards the renderer holds the dead material and the
    // original couldn't be read from it.
    engine::Material* own = plain.Renderer()->SharedMaterial();
    ASSERT_NE(own, nullptr);
    Damagable(plain).Die();
    EXPECT_EQ(plain.Renderer()->SharedMaterial(), &dead);
    Damagable(plain).Revive();
    EXPECT_EQ(plain.Renderer()->SharedMaterial(), own);
}

TEST_F(SkinTest, TheInventoryEquipsSkinsAndKeepsAllButTrials) {
    auto& save = Asset<InventorySave>("saving/InventorySave");
    Skin& wizard = SkinAsset("items/skins/Wizard");
    Skin& pirate = SkinAsset("items/skins/Pirate");
    // The cases run in order on the same save, and each builds on the one before. The wizard is
    // worn and saved; the pirate, as a trial, is worn while the wizard stays saved; the weapon
    // changes neither.
    struct Case {
        Game::Scripts::Runtime::Items::Item* item;
        bool temp;
        Skin* worn;
        Skin* saved;
    } cases[] = {{&wizard, false, &wizard, &wizard},
                 {&pirate, true, &pirate, &wizard},
                 {&Asset<Game::Scripts::Runtime::Items::Weapon>("tests/Weapon"), false, &pirate, &wizard}};
    for (const Case& c : cases) {
        save.RequestItemChange(c.item, c.temp);
        EXPECT_EQ(Skinner().State().skin, c.worn) << c.item->Name();
        EXPECT_EQ(save.CurrentSkin(), c.saved) << c.item->Name();
    }
    // A disabled skinner hears no requests.
    Skinner().SetEnabled(false);
    // A lasting request for the wizard, yet the skinner still shows the pirate from the second
    // case, so it was not listening.
    save.RequestItemChange(&wizard, false);
    EXPECT_EQ(Skinner().State().skin, &pirate);
}

TEST_F(SkinTest, ACapeStaysOnItsFlyingWearerAndLetsGoOfATornArm) {
    Skinner().ApplySkin(SkinAsset("items/skins/King"));
    auto& cape = dynamic_cast<Cape&>(On(HumanBodyBones::Spine));
    engine::cloth::Cloth& cloth = *cape.MeshCloth();
    auto& controller = hero->GetModule<ClothController>();
    // The cloth has no parent, so it isn't carried along by the hero's transforms. Staying on the
    // wearer has to come from the cape and the simulation.
    EXPECT_EQ(cloth.transform().Parent(), nullptr);
    // The cloth must know the same body colliders as the controller; the exact count is the
    // starting point for the loss of one below.
    ASSERT_EQ(cloth.Colliders().size(), controller.ClothColliders().size());
    ASSERT_EQ(cloth.Colliders().size(), 4u);

    // Flung up and forward with its balance off.
    Body(*hero).SetUseBalance(false);
    // All bodies get the same velocity, about 11.4 in length, so the ragdoll takes off as a whole
    // instead of being pulled apart.
    for (const auto& body : Body(*hero).Rigidbodies())
        body->SetVelocity({0, 9, 7});
    // No particle of an attached cape should be farther from it than the cloth's own diagonal,
    // with 0.15 to spare for stretching.
    const float reach = cloth.Size().Magnitude() + 0.15f;
    float farthest = 0;
    // The largest distance over all steps is kept, so a cape that came off and returned during the
    // flight would still fail.
    for (int i = 0; i < 100; ++i) {
        engine.Frame(STEP);
        for (const engine::Vector3& p : cloth.Particles())
            farthest = std::max(farthest, (p - cape.transform().Position()).Magnitude());
    }
    // Makes sure that the flight took place; a hero who never left the origin would pass the
    // distance check too easily.
    EXPECT_GT(Body(*hero).PhysicsHips()->transform().Position().z, 4.0f) << "it flew";
    EXPECT_LT(farthest, reach) << "the cape never left its wearer";

    // Fetched before the tear, while the arm is still in place, so the same collider can be looked
    // for afterwards.
    engine::cloth::ClothCollider* arm = Body(*hero)
                                            .GetBone(HumanBodyBones::LeftUpperArm)
                                            ->gameObject()
                                            .GetComponent<engine::cloth::ClothCollider>();
    ASSERT_NE(arm, nullptr);
    Damage tear;
    tear.point = Body(*hero).GetBone(HumanBodyBones::LeftUpperArm)->Position();
    tear.detachBodyparts = true;
    DamageResult r;
    ASSERT_TRUE(Damagable(*hero).TakeDamage(tear, r));
    // The part torn off must be the very bone that carries the collider, or the counts below would
    // be about some other limb.
    ASSERT_EQ(r.detachedBodypart.Get(), &arm->transform());
    // One of four is gone, both from the running cloth and from the controller's list.
    EXPECT_EQ(cloth.Colliders().size(), 3u);
    EXPECT_EQ(controller.ClothColliders().size(), 3u);
    // The count alone would also fit if a wrong collider had been removed, so the arm's is looked
    // for by identity.
    for (const auto& c : cloth.Colliders())
        EXPECT_NE(c.Get(), arm);
}

} // namespace
