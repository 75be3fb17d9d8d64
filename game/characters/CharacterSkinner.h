// Dresses a character in a skin: the body's material through its body renderer and the skin's
// decorations hung on the physical bones. Puts on the saved skin (or the default) when the
// character is built, swaps skins when the inventory asks, and paints body and decorations with
// the dead-body material on death and back on revival.
#pragma once

#include "engine/core/Event.h"
#include "engine/render/Material.h"
#include "foundation/extensions/Optional.h"
#include "game/characters/CharacterModuleBase.h"
#include "game/characters/SkinDecoration.h"
#include "game/economy/items/Skin.h"

#include <vector>

namespace Game::Scripts::Runtime::Saving {
class InventorySave;
}

namespace Game::Characters {

struct DamageResult;

struct RuntimeSkinState {
    Game::Scripts::Runtime::Items::Skin* skin = nullptr;
    std::vector<engine::Ref<SkinDecoration>> decorations;
};

class CharacterSkinner : public CharacterModuleBase {
public:
    using Skin = Game::Scripts::Runtime::Items::Skin;

    engine::Event<const RuntimeSkinState&> beforeSkinChange;
    engine::Event<const RuntimeSkinState&> afterSkinChange;

    const RuntimeSkinState& State() const { return _runtimeSkinState; }
    void ApplySkin(Skin& skin);
    // Nothing without a default skin.
    void ApplyDefaultSkin();
    void ClearSkin();
    // The inventory's equip request: a skin is put on, and kept in the save unless it is a trial.
    void ApplySkinWrapper(Game::Scripts::Runtime::Items::Item* item, bool temp);

    void LateInit() override;

protected:
    void Init() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    QUORVEL_REFLECTED
    Game::Scripts::Runtime::Saving::InventorySave* Save() const;
    // The skin's material, or the body's own where the skin has none.
    void PaintBody(engine::Material* material);
    void OnDeath(const DamageResult& result);
    void OnRevive();

    engine::Ref<Skin> _defaultSkin;
    quorvel::Extensions::Optional<engine::Ref<Game::Scripts::Runtime::Saving::InventorySave>> _optionalSave;
    RuntimeSkinState _runtimeSkinState;
    engine::Ref<engine::Material> _deadMaterial;
    engine::Ref<engine::Material> _ownMaterial; // the body's look before any skin
    bool _subscribed = false;
};

} // namespace Game::Characters
