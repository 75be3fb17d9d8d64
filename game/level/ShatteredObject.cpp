/*
 * Swaps a whole model for physics shards, once. Awake shows the model and hides the shards; then a
 * collision or a damage hit, as _type selects, leads to Shatter, which stills the main body, makes
 * the swap, pushes the shards and, if a lifetime is enabled, starts Fade. Fade tints the renderers
 * that Awake collected.
 */
#include "game/level/ShatteredObject.h"

#include "audio/AudioEvent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/tween/Tweens.h"
#include "game/characters/Damage.h"

#include <cmath>

namespace Game::Scripts::Runtime::Level {

namespace {
// Reduces a mask to its lowest layer: one holding 3 and 7 gives 3. An empty mask gives -1, which
// Shatter takes as leaving the shards' layers alone.
int FirstLayer(const engine::LayerMask& mask) {
    for (int i = 0; i < engine::LayerMask::LAYER_COUNT; ++i)
        if (mask.Contains(i)) return i;
    return -1;
}

// What the shard shows: its own material's colour, else its model's.
bool TryGetBaseColor(const engine::Renderer& renderer, engine::Color& out) {
    // out is written only when a colour is found, so on false the caller's default survives.
    if (const engine::Material* material = renderer.SharedMaterial()) {
        out = material->GetColor();
        return true;
    }
    if (const auto* filter = renderer.gameObject().GetComponent<engine::MeshFilter>())
        if (const engine::Mesh* mesh = filter->SharedMesh())
            if (const engine::Material* material = mesh->ModelMaterial(0)) {
                out = material->GetColor();
                return true;
            }
    return false;
}
} // namespace

void ShatteredObject::Awake() {
    if (engine::GameObject* model = _staticModel.Get()) model->SetActive(true);
    if (auto* shards = _shards.Get()) {
        // Its own Awake may not have run: the shards' object is switched off below.
        shards->Refresh();
        shards->SetActive(false, true);
        // Looks for a renderer on each collider's own object; a shard whose renderer sits
        // elsewhere is not collected and so is not tinted by Fade.
        shards->ForEachCollider([this](engine::Collider& c) {
            if (auto* renderer = c.gameObject().GetComponent<engine::Renderer>())
                _cachedPropertySetters.emplace_back(renderer);
        });
        shards->gameObject().SetActive(false);
    }
}

void ShatteredObject::OnCollisionEnter(const engine::Collision& collision) {
    if (_type != ShatterType::Collision) return;
    // A collision may carry no contacts, and then the object's own position stands in for the hit
    // point.
    const engine::Vector3 point =
        collision.ContactCount() > 0 ? collision.GetContact(0).point : transform().Position();
    Shatter(collision.relativeVelocity.Magnitude(), point);
}

bool ShatteredObject::TakeDamage(const Characters::Damage& damage, Characters::DamageResult& result) {
    if (_dead || _type != ShatterType::Damage) {
        result = Characters::DamageResult::Fail;
        return false;
    }
    // The knockback takes the place of the impact speed that a collision would supply.
    Shatter(damage.knockback, damage.point);
    _dead = true;
    result = Characters::DamageResult(damage, true, nullptr);
    return true;
}

void ShatteredObject::Shatter(float speed, const engine::Vector3& hitPoint) {
    // Breaks once: later contacts with the shards must not fling, sound or fade them again.
    if (_shattered) return;
    _shattered = true;
    ++_shatterCount;
    if (engine::Rigidbody* body = _mainRigidbody.Get()) {
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
    }
    if (engine::GameObject* model = _staticModel.Get()) model->SetActive(false);
    auto* shards = _shards.Get();
    if (shards) {
        // Reverses what Awake switched off, and does so before the forces below are applied to the
        // shards.
        shards->gameObject().SetActive(true);
        shards->SetActive(true, true);
    }
    if (_audio.enabled)
        if (auto* audio = _audio.value.Get()) audio->Invoke();
    if (shards) {
        const int layer = _shatteredLayer.enabled ? FirstLayer(_shatteredLayer.value) : -1;
        // A speed that is not finite gives no push, which keeps NaN or infinity out of the physics
        // bodies.
        const float strength = std::isfinite(speed) ? speed * _breakForce : 0.0f;
        shards->ForEachRigidbody([&](engine::Rigidbody& shard) {
            if (layer >= 0) shard.gameObject().SetLayer(layer);
            // The offset is not normalized, so the push grows with distance: speed 4 and
            // _breakForce 50 make a strength of 200, and a shard 0.5 away from the hit gets 100.
            shard.AddForce((shard.transform().Position() - hitPoint) * strength);
        });
    }
    if (_lifetime.enabled) Fade();
}

void ShatteredObject::Fade() {
    // One colour serves all shards, read from the first renderer that still exists; magenta
    // remains if that one yields none.
    engine::Color base = engine::Color::Magenta();
    for (const auto& setter : _cachedPropertySetters)
        if (const engine::Renderer* renderer = setter.Get()) {
            TryGetBaseColor(*renderer, base);
            break;
        }
    // A negative, zero or non-finite lifetime becomes 0 before it reaches the tween.
    const float lifetime = std::isfinite(_lifetime.value) && _lifetime.value > 0 ? _lifetime.value : 0.0f;
    engine::Tweens::Value(gameObject(), 0, 1, lifetime, [this, base](float f) {
        engine::Color c = base;
        c.a = _fadeCurve.Evaluate(f);
        _block.SetColor(engine::Material::COLOR, c);
        for (const auto& setter : _cachedPropertySetters)
            if (engine::Renderer* renderer = setter.Get()) renderer->SetPropertyBlock(_block);
    }).SetOnComplete([this] {
        // Switches off the object of each shard body, while the shards' root is left as it is.
        if (auto* shards = _shards.Get())
            shards->ForEachRigidbody([](engine::Rigidbody& shard) { shard.gameObject().SetActive(false); });
    });
}

} // namespace Game::Scripts::Runtime::Level
