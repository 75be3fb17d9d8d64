// Weapons in the hero's hands: equipping, overrides, the damage multiplier, the inventory's
// requests and the dripping blade.
#include "WeaponsFixture.h"

#include "foundation/data/FloatObject.h"
#include "game/economy/items/Weapon.h"
#include "game/saving/InventorySave.h"
#include "game/saving/ItemsSave.h"

using namespace Game::Characters;
using Game::Scripts::Runtime::Items::Weapon;

namespace {

// Equips real blades through the hero's controller and reads the result off the weapon components.
// The scene gives each hand a different override and the controller a shared multiplier asset, so
// a value that reaches the wrong hand shows up as a wrong number. Tests start with both hands
// full, since the fixture has already run some frames. Hits are fed to the damage dealer's event
// directly, while time passes through real frames.
struct WeaponsTest : weapontest::WeaponsFixture {
    // The left override sets damage 25 and knockback 9, the right one sets scale 2 alone. Whatever
    // a hand does not override must keep the blade prefab's own damage 10, knockback 3 and scale
    // 1.
    WeaponsTest()
        : WeaponsFixture(weapontest::Scene(
              weapontest::Controller(
                  R"(, "_defaultLeftWeapon": {"enabled": true, "value": {"$asset": "tests/BladeItem"}},
                  "_defaultRightWeapon": {"enabled": true, "value": {"$asset": "tests/BladeItem"}},
                  "_leftOverride": {"enabled": true, "value": {"damage": {"enabled": true, "value": 25},
                                                               "knockback": {"enabled": true, "value": 9}}},
                  "_rightOverride": {"enabled": true, "value": {"localScale": {"enabled": true, "value": 2}}},
                  "_damageMultiplier": {"enabled": true, "value": {"$asset": "tests/Multiplier"}})"),
              weapontest::Launcher("Swipes"))) {}

    Weapon& Blade() { return Asset<Weapon>("tests/BladeItem"); }
    // Asks the controller anew on every call, because Equip replaces the component and a stored
    // pointer would go stale. Null means an empty hand.
    WeaponComponent* Left() { return controller->Equipped(controller->LeftHand()); }
    WeaponComponent* Right() { return controller->Equipped(controller->RightHand()); }
    // Leaves out weapons that are already being destroyed, which can still be found until a frame
    // has run, and inactive ones. This allows a count right after Equip.
    int LiveBlades() {
        int n = 0;
        for (auto* w : engine::GameObject::FindObjectsOfType<WeaponComponent>())
            if (!w->gameObject().IsDestroying() && w->gameObject().ActiveInHierarchy()) ++n;
        return n;
    }
};

} // namespace

TEST_F(WeaponsTest, EachHandHoldsOneWeaponWithOnlyItsOwnOverride) {
    ASSERT_TRUE(Left() && Right());
    EXPECT_EQ(Left()->transform().Parent(), controller->LeftHand().parent.Get());
    EXPECT_EQ(Left()->Joint(), nullptr) << "the test blade hangs free";
    EXPECT_EQ(Left()->DamageDealer()->owner.Get(), &Damagable(*hero)) << "the hero wields it";
    struct Case {
        const char* hand;
        WeaponComponent* weapon;
        float damage, knockback, scale;
    } cases[] = {{"left", Left(), 25, 9, 1}, {"right", Right(), 10, 3, 2}};
    // Each row mixes overridden and untouched values: left takes 25 and 9 but keeps scale 1, right
    // keeps 10 and 3 but takes scale 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hand);
        EXPECT_EQ(c.weapon->DamageDealer()->damage, c.damage);
        EXPECT_EQ(c.weapon->DamageDealer()->knockback.value, c.knockback);
        // The override's "enabled" decides whether its value is applied. The dealer has a separate
        // switch, off in the prefab, and the override must not turn it on.
        EXPECT_FALSE(c.weapon->DamageDealer()->knockback.enabled) << "the dealer's own switch stays off";
        EXPECT_NEAR(c.weapon->transform().LocalScale().x, c.scale, 1e-6f);
    }

    // Again into a full hand: the old one goes first, so there is never a second.
    WeaponComponent* old = Left();
    controller->Equip(&Blade(), controller->LeftHand());
    // The old weapon is on its way out, so the pointer is compared and never dereferenced.
    EXPECT_NE(Left(), old);
    EXPECT_EQ(LiveBlades(), 2);
    Run(0.02f);
    // Once a frame has run, the unfiltered search finds two as well, so the replaced blade is
    // really gone and not just marked.
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<WeaponComponent>().size(), 2u);
    EXPECT_TRUE(controller->Unequip(controller->RightHand()));
    EXPECT_FALSE(controller->Unequip(controller->RightHand())) << "an empty hand";
    // The casts choose between the two Equip overloads, as a bare nullptr would be ambiguous. Both
    // calls leave the right hand empty, so the left blade is the one weapon that remains.
    controller->Equip(static_cast<Weapon*>(nullptr), controller->RightHand());
    controller->Equip(static_cast<WeaponComponent*>(nullptr), controller->RightHand());
    EXPECT_EQ(controller->GetWeapons().size(), 1u);
}

TEST_F(WeaponsTest, TheMultiplierReachesEveryWeaponWhenItChanges) {
    auto& multiplier = Asset<quorvel::Runtime::FloatObject>("tests/Multiplier");
    // No equip call or frame follows before the check, so the change must reach held weapons from
    // within SetValue.
    multiplier.SetValue(3);
    for (WeaponComponent* w : controller->GetWeapons())
        EXPECT_EQ(w->DamageDealer()->multiplier, 3);
    controller->Equip(&Blade(), controller->RightHand());
    EXPECT_EQ(Right()->DamageDealer()->multiplier, 3) << "a new weapon gets it at once";
    multiplier.SetValue(1);
}

TEST_F(WeaponsTest, BloodDripsUntilTwoSecondsAfterTheLastBloodyHit) {
    Character& enemy = Spawn("characters/prefabs/Enemy", {3, 0, 0});
    Run(0.05f);
    WeaponComponent* blade = Left();
    DamageResult hit(Damage{}, false, &Damagable(enemy));
    // The drip depends on this property of the hit, so it is confirmed first.
    ASSERT_TRUE(hit.TriggerSplashParticle());
    EXPECT_FALSE(blade->Dripping());
    blade->DamageDealer()->onDamage.Invoke(hit);
    EXPECT_TRUE(blade->Dripping());
    Run(1.0f);
    blade->DamageDealer()->onDamage.Invoke(hit);
    // Now 2.9 s after the first hit but 1.9 s after the second, so it still drips only if the
    // second hit restarted the time. The next 0.2 s bring it to 2.1 s.
    Run(1.9f);
    EXPECT_TRUE(blade->Dripping()) << "2 s after the second hit have not passed";
    Run(0.2f);
    EXPECT_FALSE(blade->Dripping());
}

namespace {

// Same hero, but with the inventory save switched on. A default is set for the right hand too, to
// show that it is ignored while the save is in use.
struct SavedWeaponsTest : weapontest::WeaponsFixture {
    SavedWeaponsTest()
        : WeaponsFixture(weapontest::Scene(
              weapontest::Controller(
                  R"(, "_optionalSave": {"enabled": true, "value": {"$asset": "tests/Inventory"}},
                    "_defaultRightWeapon": {"enabled": true, "value": {"$asset": "tests/BladeItem"}})"),
              weapontest::Launcher("Swipes"))) {}
};

} // namespace

// With the save on, the inventory's requests swap the left-hand weapon; a trial is held but never
// saved, and anything that is not a weapon is left to others.
TEST_F(SavedWeaponsTest, InventoryRequestsSwapTheLeftWeaponAndSaveAllButTrials) {
    auto& inventory = Asset<Game::Scripts::Runtime::Saving::InventorySave>("tests/Inventory");
    EXPECT_TRUE(controller->GetWeapons().empty()) << "the save holds no weapon, and the default is not used";
    Weapon& blade = Asset<Weapon>("tests/BladeItem");
    Weapon& other = Asset<Weapon>("tests/OtherBlade");

    // The second argument marks a trial. With false the item is both equipped and stored as the
    // current weapon.
    inventory.RequestItemChange(&blade, false);
    WeaponComponent* held = controller->Equipped(controller->LeftHand());
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(inventory.CurrentWeapon(), &blade);

    inventory.RequestItemChange(&other, true);
    EXPECT_NE(controller->Equipped(controller->LeftHand()), held);
    EXPECT_EQ(inventory.CurrentWeapon(), &blade) << "a trial is not saved";

    // Fetched again, because the trial has replaced the weapon this pointer referred to.
    held = controller->Equipped(controller->LeftHand());
    // A null item must leave the left hand holding the very same component, the trial weapon
    // included.
    inventory.RequestItemChange(nullptr, false);
    EXPECT_EQ(controller->Equipped(controller->LeftHand()), held);
    EXPECT_EQ(controller->Equipped(controller->RightHand()), nullptr)
        << "requests never reach the right hand";
}
