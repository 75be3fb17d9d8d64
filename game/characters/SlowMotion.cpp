/*
 * Drives the global time scale from a tween on one lazily created host object that outlives scene
 * loads. The host and the running flag are static, so every caller shares the same effect.
 */
#include "game/characters/SlowMotion.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

#include <cmath>

namespace Game::Characters {

engine::GameObject& SlowMotion::Host() {
    static engine::Ref<engine::GameObject> host;
    if (!host) {
        engine::GameObject& go = engine::GameObject::Create("slowmotion");
        engine::Object::DontDestroyOnLoad(&go);
        host = go;
    }
    return *host;
}

void SlowMotion::Begin(const engine::AnimationCurve& curve, float duration) {
    // A NaN or infinite duration is refused before the cancel, so a running effect goes on
    // undisturbed.
    if (!std::isfinite(duration)) return;
    engine::GameObject& host = Host();
    if (_effectRunning) engine::Tweens::Cancel(host);
    // The curve is captured by copy, so the caller's may go away. Real time matters because the
    // tween would otherwise be slowed by the scale it sets.
    engine::Tweens::Value(host, 0, 1, duration,
                          [curve](float v) { engine::Time::SetTimeScale(curve.Evaluate(v)); })
        .SetRealTime()
        .SetOnComplete([] {
            // A curve that ends anywhere but 1 would leave the whole game slowed until the next hit.
            engine::Time::SetTimeScale(1);
            _effectRunning = false;
        });
    _effectRunning = true;
}

} // namespace Game::Characters
