/*
 * Finds a weapon's parts, hangs it from a hand, applies the hand's stat override and times the
 * blood drip. ResolveParts may run more than once, from Awake and from a WeaponInstance's creation
 * step, because it fills only empty references. Start subscribes to the dealer's damage event, and
 * bloody hits then restart the timer that ends the drip. Equip resets the local scale, so
 * ApplyOverride must follow it for a scale override to last.
 */
#include "game/weapons/WeaponComponent.h"

#include "engine/core/GameObject.h"

namespace Game::Characters {

void WeaponComponent::Awake() {
    ResolveParts();
}

void WeaponComponent::ResolveParts() {
    engine::GameObject& go = gameObject();
    if (!_damageDealer) _damageDealer = go.GetComponent<Game::Characters::DamageDealer>();
    if (!_rigidbody) _rigidbody = go.GetComponent<engine::Rigidbody>();
    if (!_joint) _joint = go.GetComponent<engine::Joint>();
    // The mesh filter and renderer may sit on a child, and the first one found is taken; the parts
    // above must be on the weapon object itself.
    if (!_meshFilter) {
        auto filters = go.GetComponentsInChildren<engine::MeshFilter>(true);
        if (!filters.empty()) _meshFilter = filters.front();
    }
    if (!_renderer) {
        auto renderers = go.GetComponentsInChildren<engine::Renderer>(true);
        if (!renderers.empty()) _renderer = renderers.front();
    }
}

void WeaponComponent::Start() {
    // Brings the flag and the particles to the same stopped state before any hit is heard.
    SetDripping(false);
    // The timer is set up before the subscription because OnDamage starts it.
    _bloodDisable = quorvel::Runtime::TimedEvent(this, _drippingDuration, [this] { SetDripping(false); });
    if (auto* dealer = _damageDealer.Get())
        _onDamageToken = dealer->onDamage.Add([this](const DamageResult& r) { OnDamage(r); });
}

void WeaponComponent::OnDestroy() {
    // A zero token means Start never subscribed, so there is nothing to remove.
    if (auto* dealer = _damageDealer.Get(); dealer && _onDamageToken) dealer->onDamage.Remove(_onDamageToken);
    _onDamageToken = 0;
}

void WeaponComponent::SetDripping(bool on) {
    // Set before the particle check, so Dripping() stays right for a weapon without a blood
    // effect.
    _dripping = on;
    engine::ParticleSystem* blood = _drippingBlood.Get();
    if (!blood) return;
    if (on)
        blood->Play();
    else
        blood->Stop();
}

// The blade keeps dripping until its duration has passed since the last bloody hit.
void WeaponComponent::OnDamage(const DamageResult& result) {
    if (!result.TriggerSplashParticle()) return;
    if (_bloodDisable.IsRunning())
        _bloodDisable.Stop();
    else
        SetDripping(true);
    // Starts the full wait again: with a duration of 2 s, hits at 0 s and 1.5 s keep the drip
    // going until 3.5 s.
    _bloodDisable.Start();
}

void WeaponComponent::Equip(DamagableCharacter* owner, const Hand& hand) {
    if (auto* dealer = _damageDealer.Get()) dealer->owner = DamagableRef(owner);
    engine::Transform& t = transform();
    t.SetParent(hand.parent.Get(), false);
    t.SetLocalPosition({0, 0, 0});
    t.SetLocalRotation(engine::Quaternion::Identity());
    t.SetLocalScale({1, 1, 1});
    // Connected last, so the joint ties the bodies together in the held pose and not where the
    // weapon was before.
    if (auto* joint = _joint.Get()) joint->SetConnectedBody(hand.rigidbody.Get());
}

void WeaponComponent::ApplyOverride(const WeaponStatsOverride& o) {
    if (auto* dealer = _damageDealer.Get()) {
        if (o.damage) dealer->damage = o.damage.value;
        // The dealer's own switch decides whether knockback is used at all.
        if (o.knockback) dealer->knockback.value = o.knockback.value;
    }
    // One number scales all axes: 1.5 gives (1.5, 1.5, 1.5). Without an override the scale stays
    // as it is.
    if (o.localScale) transform().SetLocalScale(engine::Vector3(1, 1, 1) * o.localScale.value);
}

} // namespace Game::Characters

QUORVEL_TYPE_NAMED(Game::Characters::Hand, "Hand") {
    using Game::Characters::Hand;
    type.Field<&Hand::rigidbody>("rigidbody").Field<&Hand::parent>("parent");
}

QUORVEL_TYPE_NAMED(Game::Characters::WeaponStatsOverride, "WeaponStatsOverride") {
    using Game::Characters::WeaponStatsOverride;
    type.Field<&WeaponStatsOverride::damage>("damage")
        .Field<&WeaponStatsOverride::knockback>("knockback")
        .Field<&WeaponStatsOverride::localScale>("localScale");
}

QUORVEL_TYPE_NAMED(Game::Characters::WeaponComponent, "WeaponComponent") {
    using Game::Characters::WeaponComponent;
    type.Base<engine::Behaviour>()
        .Field<&WeaponComponent::_damageDealer>("_damageDealer")
        .Field<&WeaponComponent::_rigidbody>("_rigidbody")
        .Field<&WeaponComponent::_joint>("_joint")
        .Field<&WeaponComponent::_drippingBlood>("_drippingBlood")
        .Field<&WeaponComponent::_drippingDuration>("_drippingDuration")
        .Field<&WeaponComponent::_renderer>("_renderer")
        .Field<&WeaponComponent::_meshFilter>("_meshFilter");
}
