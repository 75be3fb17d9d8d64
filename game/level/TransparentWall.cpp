/*
 * A hit on one wall plays a pooled particle effect at the first contact, and the other wall
 * switches its bricks on or off to match a height between 0 and 1. The two share no state.
 */
#include "game/level/TransparentWall.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collision.h"

#include <cmath>

namespace Game::Scripts::Runtime::Level {

void TransparentWall::OnCollisionEnter(const engine::Collision& collision) {
    auto* pool = _collisionParticles.Get();
    if (!pool || collision.ContactCount() == 0) return;
    const engine::ContactPoint& contact = collision.GetContact(0);
    quorvel::Runtime::PoolableParticle& spray = pool->Get(nullptr);
    spray.transform().SetPosition(contact.point);
    spray.transform().SetRotation(engine::Quaternion::LookRotation(contact.normal));
    if (engine::ParticleSystem* system = spray.ParticleSystem()) system->Play();
}

void BricksWall::UpdateHeight(float height) {
    for (const auto& brick : _bricks)
        if (!brick) return; // a slot left empty: the wall is still being laid out
    if (!std::isfinite(height)) return;
    _height = engine::Mathf::Clamp01(height);
    // The cast rounds down, so 10 bricks at 0.55 show the first 5; list order decides which bricks
    // those are.
    const int shown = int(float(_bricks.size()) * _height);
    for (int i = 0; i < int(_bricks.size()); ++i)
        _bricks[size_t(i)]->SetActive(i < shown);
}

} // namespace Game::Scripts::Runtime::Level
