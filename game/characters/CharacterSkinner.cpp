/*
 * Swaps a character's body material and bone decorations as one unit, with _runtimeSkinState
 * recording what is worn. Init adopts decorations already in the hierarchy, LateInit puts on the
 * first skin, and later requests arrive through the save's itemChangeRequested while the component
 * is enabled. These swaps go through ApplySkin, which tears the old skin down before building the
 * next and tells listeners on both sides. Death and revival only repaint; the recorded state
 * stays, so the skin's look can be restored from it.
 */
#include "game/characters/CharacterSkinner.h"

#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "game/characters/ActiveRagdoll.h"
#include "game/characters/DamagableCharacter.h"
#include "game/saving/InventorySave.h"
#include "game/saving/ItemsSave.h"

namespace Game::Characters {

using Game::Scripts::Runtime::Items::BodypartDecoration;
using Game::Scripts::Runtime::Items::Item;
using Game::Scripts::Runtime::Saving::InventorySave;

InventorySave* CharacterSkinner::Save() const {
    return _optionalSave.enabled ? _optionalSave.value.Get() : nullptr;
}

void CharacterSkinner::Init() {
    // Taken before any skin is painted, since PaintBody falls back to it whenever a skin brings no
    // material.
    if (engine::Renderer* body = owner->Renderer()) _ownMaterial = body->SharedMaterial();
    _runtimeSkinState.skin = &Skin::None();
    _runtimeSkinState.decorations.clear();
    // Decorations already hanging below the character join the state, so the first ApplySkin
    // destroys them like those of any other skin.
    for (SkinDecoration* decoration : gameObject().GetComponentsInChildren<SkinDecoration>())
        _runtimeSkinState.decorations.emplace_back(decoration);
    for (const auto& decoration : _runtimeSkinState.decorations)
        decoration->OnEquip();
}

void CharacterSkinner::LateInit() {
    if (InventorySave* save = Save()) {
        Skin* saved = save->CurrentSkin();
        // A save with no skin chosen gives Skin::None(), not the default skin; the default is for
        // characters without a save.
        ApplySkin(saved ? *saved : Skin::None());
    } else {
        ApplyDefaultSkin();
    }
    if (DamagableCharacter* damagable = damagableCharacter()) {
        damagable->onDeath.Add(this, &CharacterSkinner::OnDeath);
        damagable->onRevive.Add(this, &CharacterSkinner::OnRevive);
    }
}

void CharacterSkinner::OnEnable() {
    // _subscribed keeps a repeated enable from adding the handler a second time.
    if (InventorySave* save = Save(); save && !_subscribed) {
        save->itemChangeRequested.Add(this, &CharacterSkinner::ApplySkinWrapper);
        _subscribed = true;
    }
}

void CharacterSkinner::OnDisable() {
    if (InventorySave* save = Save(); save && _subscribed)
        save->itemChangeRequested.Remove(this, &CharacterSkinner::ApplySkinWrapper);
    _subscribed = false;
}

void CharacterSkinner::PaintBody(engine::Material* material) {
    engine::Renderer* body = owner ? owner->Renderer() : nullptr;
    if (!body) return;
    body->SetMaterial(material ? material : _ownMaterial.Get());
}

void CharacterSkinner::ClearSkin() {
    for (const auto& ref : _runtimeSkinState.decorations)
        if (SkinDecoration* decoration = ref.Get()) {
            decoration->OnUnequip();
            engine::Object::Destroy(&decoration->gameObject());
        }
    _runtimeSkinState.decorations.clear();
    PaintBody(nullptr);
}

void CharacterSkinner::ApplySkin(Skin& skin) {
    // Listeners get the outgoing state here, before ClearSkin unequips and destroys its
    // decorations.
    beforeSkinChange.Invoke(_runtimeSkinState);
    ClearSkin();
    PaintBody(skin.MainMaterial());
    // The new state is built aside and moved in whole, so OnEquip and afterSkinChange run with
    // every decoration spawned and recorded.
    RuntimeSkinState next;
    next.skin = &skin;
    if (ActiveRagdoll* body = ragdoll())
        for (const auto& [bone, node] : body->GetAllBones()) {
            BodypartDecoration entry;
            engine::Transform* at = node.Get();
            // Skips a bone whose node is gone or that the skin leaves bare; entry is fresh for
            // each bone, so nothing carries over from the one before.
            if (!at || !skin.TryGetDecoration(bone, entry) || !entry.decoration) continue;
            engine::GameObject& spawned = entry.decoration->Instantiate(at);
            spawned.transform().SetLocalPosition(entry.localPosition);
            spawned.transform().SetLocalRotation(engine::Quaternion::Euler(entry.localRotation));
            SkinDecoration* decoration = spawned.GetComponent<SkinDecoration>();
            // A plain model as a decoration still comes off with its skin.
            if (!decoration) decoration = &spawned.AddComponent<SkinDecoration>();
            next.decorations.emplace_back(decoration);
        }
    _runtimeSkinState = std::move(next);
    for (const auto& decoration : _runtimeSkinState.decorations)
        decoration->OnEquip();
    afterSkinChange.Invoke(_runtimeSkinState);
}

void CharacterSkinner::ApplyDefaultSkin() {
    if (Skin* skin = _defaultSkin.Get()) ApplySkin(*skin);
}

void CharacterSkinner::ApplySkinWrapper(Item* item, bool temp) {
    // An item that is not a skin, or a null one, fails the cast and is ignored.
    auto* skin = dynamic_cast<Skin*>(item);
    if (!skin) return;
    ApplySkin(*skin);
    if (!temp)
        if (InventorySave* save = Save()) save->SetCurrentSkin(skin);
}

void CharacterSkinner::OnDeath(const DamageResult&) {
    engine::Material* dead = _deadMaterial.Get();
    // Without a dead material the character keeps its skin's look in death.
    if (!dead) return;
    if (engine::Renderer* body = owner ? owner->Renderer() : nullptr) body->SetMaterial(dead);
    for (const auto& decoration : _runtimeSkinState.decorations)
        if (decoration) decoration->SetMaterial(dead);
}

void CharacterSkinner::OnRevive() {
    // DamagableCharacter::Revive puts back its own stored material before raising onRevive, so
    // this paint comes later and brings the skin's material back.
    PaintBody(_runtimeSkinState.skin ? _runtimeSkinState.skin->MainMaterial() : nullptr);
    for (const auto& decoration : _runtimeSkinState.decorations)
        if (decoration) decoration->ResetMaterial();
}

} // namespace Game::Characters

QUORVEL_TYPE_NAMED(Game::Characters::CharacterSkinner, "CharacterSkinner") {
    using Game::Characters::CharacterSkinner;
    type.Base<Game::Characters::CharacterModuleBase>()
        .Field<&CharacterSkinner::_defaultSkin>("_defaultSkin")
        .Field<&CharacterSkinner::_optionalSave>("_optionalSave")
        .Field<&CharacterSkinner::_deadMaterial>("_deadMaterial");
}
