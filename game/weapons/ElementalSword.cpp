/*
 * Subscribes to the damage dealer of its weapon and answers each hit with particles from a pool.
 * OnDamage picks the places, and SpawnEffect attaches a particle there and gives it a random size.
 */
#include "game/weapons/ElementalSword.h"

#include "engine/animation/HumanBodyBones.h"
#include "foundation/extensions/CollectionExt.h"
#include "game/characters/ActiveRagdoll.h"

namespace Game::Characters {

void ElementalSword::OnCreate() {
    WeaponInstance::OnCreate();
    // The dealer is remembered so that OnDestroy unsubscribes from the same one and can tell
    // whether it still exists.
    _dealer = weaponComponent() ? weaponComponent()->DamageDealer() : nullptr;
    if (auto* dealer = _dealer.Get())
        _token = dealer->onDamage.Add([this](const DamageResult& r) { OnDamage(r); });
}

void ElementalSword::OnDestroy() {
    // The handler holds a bare this and must be gone before the sword is. A zero token means there
    // is no subscription.
    if (auto* dealer = _dealer.Get(); dealer && _token) dealer->onDamage.Remove(_token);
    _token = 0;
}

void ElementalSword::OnDamage(const DamageResult& result) {
    // The cut-off part is handled before the character check, so it gets its effect even when the
    // result yields no character.
    if (auto* part = result.detachedBodypart.Get()) SpawnEffect(part);
    Character* victim = nullptr;
    if (!result.TryGetCharacter(victim)) return;
    ActiveRagdoll* body = victim->baseModules().ragdoll.Get();
    SpawnEffect(body ? body->GetBone(engine::HumanBodyBones::UpperChest) : nullptr);
    SpawnEffect(body ? body->GetBone(engine::HumanBodyBones::Chest) : nullptr);
}

void ElementalSword::SpawnEffect(engine::Transform* bone) {
    quorvel::Runtime::ParticlesPool* pool = _bodypartParticles.Get();
    if (!pool) return;
    auto& particle = pool->Get(bone);
    engine::Transform& t = particle.transform();
    // A pooled particle may keep values from its last use, so position and scale are both set
    // again each time.
    t.SetLocalPosition({0, 0, 0});
    // Picks a point between the two ends of the range: with the default 1 to 2, a draw of 0.25
    // gives a scale of 1.25.
    const double u = quorvel::Extensions::CollectionExt::Generator().NextDouble();
    const float scale = _particlesScaleRange.x + float(u) * (_particlesScaleRange.y - _particlesScaleRange.x);
    t.SetLocalScale(engine::Vector3(1, 1, 1) * scale);
}

} // namespace Game::Characters

QUORVEL_TYPE_NAMED(Game::Characters::ElementalSword, "ElementalSword") {
    using Game::Characters::ElementalSword;
    type.Base<Game::Characters::WeaponInstance>()
        .Field<&ElementalSword::_bodypartParticles>("_bodypartParticles")
        .Field<&ElementalSword::_particlesScaleRange>("_particlesScaleRange");
}
