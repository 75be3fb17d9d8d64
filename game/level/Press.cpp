#include "game/level/Press.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Tweens.h"

#include <cmath>

namespace Game::Scripts::Runtime::Level {

void Press::Start() {
    Hazard::Start();
    // A zero or broken time would stall the tween; the plate then rests at its top.
    if (!(_moveTime > 0) || !std::isfinite(_moveTime)) return;
    _tween = engine::Tweens::Value(gameObject(), 0, 1, _moveTime, [this](float p) { Move(p); })
                 .SetEase(_moveCurve)
                 .SetLoopPingPong()
                 .Id();
}

void Press::OnDestroy() {
    if (_tween) engine::Tweens::Cancel(_tween);
}

void Press::Move(float progress) {
    engine::Transform* plate = _movingModel.Get();
    if (!plate) return;
    engine::Vector3 at = plate->LocalPosition();
    at.y = engine::Mathf::LerpUnclamped(0.0f, _movementHeight, progress);
    plate->SetLocalPosition(at);
}

} // namespace Game::Scripts::Runtime::Level
