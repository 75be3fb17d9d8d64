// Moves, rotates, scales and fades one screen element from code or content events (popups
// scaling in, buttons punching, screens fading). It remembers where the element started, so a
// screen can put it back.
#pragma once

#include "engine/assets/PersistentEvent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class CanvasGroup;
class RectTransform;
} // namespace engine::ui

namespace quorvel::Runtime::UI {

class UITweener : public engine::Behaviour {
public:
    struct Events {
        engine::PersistentEvent<> onEnable;
        engine::PersistentEvent<> onDisable;
        engine::PersistentEvent<> onComplete; // when any tween this tweener started completes
    };
    struct Data {
        engine::Vector2 offset;
        engine::Vector2 scale{1, 1};
        float alpha = 1;
        bool useCurve = false;
        engine::AnimationCurve curve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        bool useEase = false;
        engine::Ease ease = engine::Ease::Linear;
        float rotationOffset = 0;
        void Copy(const Data& source) { *this = source; }
    };

    float duration() const { return _duration; }
    void SetDuration(float seconds);
    Data& data() { return _data; }
    Events& events() { return _events; }
    engine::ui::RectTransform* Target() const { return _target.Get(); }

    void Move();
    void Rotate();
    void Scale();
    void ScaleIn();
    void ScaleOut();
    // A quick grow and settle back to the captured scale: the "punch" of a pressed counter or a
    // room piece being paid. Scales to `data.scale` and back in `duration`.
    void Punch();
    void Alpha();
    void FadeIn();
    void FadeOut();
    void Cancel();
    void CancelAndReset();
    void ResetTween();
    void ResetScale();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    QUORVEL_REFLECTED
    engine::Tween Setup(engine::Tween tween);
    bool HasCanvasGroup();

    engine::Ref<engine::ui::RectTransform> _target;
    float _duration = 0.3f;
    bool _loopPingPong = false;
    Events _events;
    Data _data;
    engine::Ref<engine::ui::CanvasGroup> _cachedCanvasGroup;
    engine::Vector2 _initPos;
    engine::Vector2 _initScale{1, 1};
    float _initAlpha = 1;
    bool _initialized = false;
};

} // namespace quorvel::Runtime::UI
