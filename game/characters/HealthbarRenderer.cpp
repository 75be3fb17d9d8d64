/*
 * Keeps a bar in step with its character's health: LateInit sets the first value and subscribes to
 * damage, and each hit then starts a glide to the new value.
 */
#include "game/characters/HealthbarRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/characters/DamagableCharacter.h"

#include <cmath>

namespace Game::Characters {

void HealthbarRenderer::LateInit() {
    CharacterUIRenderer::LateInit();
    DamagableCharacter* damagable = damagableCharacter();
    if (!damagable) return;
    _damagable = damagable;
    if (engine::ui::Image* bar = _bar.Get()) bar->SetFillAmount(damagable->NormalizedHealth());
    damagable->onDamage.Add(this, &HealthbarRenderer::OnDamage);
}

void HealthbarRenderer::OnDestroy() {
    if (DamagableCharacter* damagable = _damagable.Get())
        damagable->onDamage.Remove(this, &HealthbarRenderer::OnDamage);
}

void HealthbarRenderer::OnDamage(const DamageResult& result) {
    (void)result;
    engine::ui::Image* bar = _bar.Get();
    DamagableCharacter* damagable = _damagable.Get();
    if (!bar || !damagable) return;
    const float value = damagable->NormalizedHealth();
    // At 0.01 or less, which is 1% of full health, the bar is hidden instead of showing a sliver.
    const bool show = std::fabs(value) > 0.01f;
    bar->gameObject().SetActive(show);
    if (!show) return;
    // Stops the previous glide so that two never write the same fill. The new one starts from what
    // is on screen, say 0.8 on the way from 1 to 0.6.
    engine::Tweens::Cancel(*bar);
    engine::Ref<engine::ui::Image> target(bar);
    engine::Tweens::Value(*bar, bar->FillAmount(), value, BAR_GLIDE_SECONDS, [target](float v) {
        if (engine::ui::Image* b = target.Get()) b->SetFillAmount(v);
    });
}

} // namespace Game::Characters

QUORVEL_TYPE_NAMED(Game::Characters::HealthbarRenderer, "HealthbarRenderer") {
    using Game::Characters::HealthbarRenderer;
    type.Base<Game::Characters::CharacterUIRenderer>().Field<&HealthbarRenderer::_bar>("_bar");
}
