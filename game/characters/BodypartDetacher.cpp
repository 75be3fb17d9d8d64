/*
 * Hooks into the damage chain at LateInit and turns a hit into a torn limb: it copies the
 * ragdoll's parts, sorts them by distance to the hit point, extracts the nearest allowed one,
 * pushes it and returns a new DamageResult naming it. With nothing to tear, the result comes back
 * unchanged.
 */
#include "game/characters/BodypartDetacher.h"

#include "engine/core/GameObject.h"
#include "game/characters/ActiveRagdoll.h"
#include "game/characters/DamagableCharacter.h"
#include "ui/popups/PopupEvent.h"

#include <algorithm>
#include <limits>

namespace Game::Characters {
namespace {

// An inactive node ends the walk, so it and everything below it keep their layer.
void SetLayerBelow(engine::Transform& node, int layer) {
    if (!node.gameObject().ActiveInHierarchy()) return;
    node.gameObject().SetLayer(layer);
    for (size_t i = 0; i < node.ChildCount(); ++i)
        SetLayerBelow(node.GetChild(i), layer);
}

} // namespace

void BodypartDetacher::OnAfterDeserialize() {
    // An empty list falls back to the trunk bones, so clearing it in the data does not make the
    // trunk detachable.
    if (_disallowedBodyparts.empty())
        _disallowedBodyparts = {engine::HumanBodyBones::Chest, engine::HumanBodyBones::Hips,
                                engine::HumanBodyBones::Spine, engine::HumanBodyBones::UpperChest};
}

void BodypartDetacher::LateInit() {
    // Checked again on each hit: switching off later works, but a module that is off at this point
    // is not registered.
    if (!_enabled) return;
    if (DamagableCharacter* damagable = damagableCharacter())
        damagable->AddDamagePostprocessor([this](const DamageResult& r) { return TryToDetachBodypart(r); });
}

DamageResult BodypartDetacher::TryToDetachBodypart(const DamageResult& result) {
    ActiveRagdoll* body = ragdoll();
    if (!_enabled || !result.damage.detachBodyparts || !body) return result;

    const engine::Vector3 point = result.damage.point;
    auto distance = [&point](const BodyPart* part) {
        const engine::Rigidbody* rb = part->rigidbody.Get();
        // Squared distance gives the same order as distance; parts without a rigidbody sort last.
        return rb ? (rb->transform().Position() - point).SqrMagnitude() : std::numeric_limits<float>::max();
    };
    // A copy, because sorting must not reorder the ragdoll's own list and ExtractBodypart erases
    // from it.
    _parts.assign(body->GetAllBodyparts().begin(), body->GetAllBodyparts().end());
    std::sort(_parts.begin(), _parts.end(),
              [&](const BodyPart* a, const BodyPart* b) { return distance(a) < distance(b); });
    auto found = std::find_if(_parts.begin(), _parts.end(), [this](const BodyPart* part) {
        // With Chest at squared distance 0.01 and Head at 0.04, Chest is passed over and Head is
        // taken.
        return part->rigidbody && std::find(_disallowedBodyparts.begin(), _disallowedBodyparts.end(),
                                            part->type) == _disallowedBodyparts.end();
    });
    if (found == _parts.end()) return result;
    BodyPart& part = **found;
    engine::Rigidbody& partBody = *part.rigidbody;

    DamageResult torn(result.damage, result.causeOfDeath, false, result.victum.Get(), &partBody.transform());
    body->ExtractBodypart(part);
    const engine::Rigidbody* hips = body->PhysicsHips();
    const engine::Vector3 centre = hips ? hips->transform().Position() : transform().Position();
    partBody.AddExplosionForce(_partDetachForce, centre, _partDetachForce, _partDetachUpMod);
    DamagableCharacter* damagable = damagableCharacter();
    if (damagable && damagable->DeadBodyLayer() >= 0)
        SetLayerBelow(partBody.transform(), damagable->DeadBodyLayer());

    // Skipped when the hit was already fatal, so Die is not called here for a death already dealt.
    if (_useHeadshot && part.type == engine::HumanBodyBones::Head && !torn.causeOfDeath) {
        torn = DamageResult(result.damage, true, true, result.victum.Get(), &partBody.transform());
        if (damagable) damagable->Die(torn);
        if (_headshotPopup.enabled)
            if (quorvel::Runtime::UI::PopupEvent* popup = _headshotPopup.value.Get())
                popup->Invoke(partBody.transform().Position());
    }
    // Drops the pointers but keeps the capacity for the next hit.
    _parts.clear();
    return torn;
}

} // namespace Game::Characters

QUORVEL_TYPE_NAMED(Game::Characters::BodypartDetacher, "BodypartDetacher") {
    using Game::Characters::BodypartDetacher;
    type.Base<Game::Characters::CharacterModuleBase>()
        .Field<&BodypartDetacher::_enabled>("_enabled")
        .Field<&BodypartDetacher::_disallowedBodyparts>("_disallowedBodyparts")
        .Field<&BodypartDetacher::_partDetachForce>("_partDetachForce")
        .Field<&BodypartDetacher::_partDetachUpMod>("_partDetachUpMod")
        .Field<&BodypartDetacher::_useHeadshot>("_useHeadshot")
        .Field<&BodypartDetacher::_headshotPopup>("_headshotPopup");
}
