// One hit and what it did. Every blade, body, saw and blast in the game describes its hit as a
// Damage; the victim answers with a DamageResult that its post-processors may rewrite before
// anyone else hears of it.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

#include <functional>

namespace Game::Characters {

class Character;
class DamageDealer;
class EntityBase;
class IDamagable;
struct DamageResult;

struct Damage {
    float value = 0;       // health points taken (negative heals)
    engine::Vector3 point; // where the hit comes from
    float knockback = 0;   // impulse pushed into the victim's hips
    bool detachBodyparts = false;
    engine::Ref<DamageDealer> damageDealer;
    bool turnOffBalance = false;

    static const Damage Zero;
    static const Damage Max;
    static const Damage Min;

    // A push from the damage point towards the victim; nothing when the two points meet.
    engine::Vector3 GetKnockbackForce(const engine::Vector3& hitPoint) const;

    using Result = std::function<void(const DamageResult&)>;
    using Postprocessor = std::function<DamageResult(const DamageResult&)>;
};

// A victim held weakly: it reads as empty once its component is destroyed.
class DamagableRef {
public:
    DamagableRef() = default;
    DamagableRef(IDamagable* damagable);
    IDamagable* Get() const { return _object.Get() ? _damagable : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const IDamagable* other) const { return Get() == other; }

private:
    engine::Ref<engine::Object> _object;
    IDamagable* _damagable = nullptr;
};

struct DamageResult {
    Damage damage;
    bool causeOfDeath = false;
    bool isHeadShot = false;
    DamagableRef victum;
    engine::Ref<engine::Transform> detachedBodypart;

    DamageResult() = default;
    DamageResult(const Damage& damage, bool causeOfDeath, IDamagable* victum)
        : damage(damage), causeOfDeath(causeOfDeath), victum(victum) {}
    DamageResult(const Damage& damage, bool causeOfDeath, bool isHeadShot, IDamagable* victum,
                 engine::Transform* detachedBodypart)
        : damage(damage), causeOfDeath(causeOfDeath), isHeadShot(isHeadShot), victum(victum),
          detachedBodypart(detachedBodypart) {}

    // True when the victim is a character's damage module.
    bool TryGetCharacter(Character*& out) const;
    bool TryGetEntity(EntityBase*& out) const;
    template <typename T> bool IsEntity() const {
        EntityBase* entity = nullptr;
        return TryGetEntity(entity) && dynamic_cast<T*>(entity) != nullptr;
    }
    bool TriggerSplashParticle() const;

    static const DamageResult Fail;
};

} // namespace Game::Characters
