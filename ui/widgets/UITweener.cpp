/*
 * Starts tweens on one target element, using the settings in _data and _duration. Awake finds the
 * target and captures its position, scale and alpha; until then the move, rotate, scale and reset
 * methods do nothing. Each effect builds its own tween and hands it to Setup, which adds easing,
 * looping and the completion event. The fades go through HasCanvasGroup instead, because they need
 * a CanvasGroup rather than the captured state.
 */
#include "ui/widgets/UITweener.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace quorvel::Runtime::UI {

using engine::Tweens;

void UITweener::SetDuration(float seconds) {
    // A rejected duration leaves the old one in place; zero is accepted.
    if (!std::isfinite(seconds) || seconds < 0) {
        engine::Log::Error("UITweener duration must be a finite number of seconds", this);
        return;
    }
    _duration = seconds;
}

void UITweener::Awake() {
    if (_target.Empty()) _target = GetComponent<engine::ui::RectTransform>();
    engine::ui::RectTransform* target = _target.Get();
    if (!target) return;
    _cachedCanvasGroup = target->GetComponent<engine::ui::CanvasGroup>();
    _initPos = target->AnchoredPosition();
    const engine::Vector3 s = target->LocalScale();
    _initScale = {s.x, s.y};
    if (auto* group = _cachedCanvasGroup.Get()) _initAlpha = group->Alpha();
    // Set only once the start values are real. Without this flag a reset before Awake would write
    // the default position and scale over the element's own.
    _initialized = true;
}

// No tween starts by itself on enable; content has to wire one to this event.
void UITweener::OnEnable() {
    _events.onEnable.Invoke();
}
void UITweener::OnDisable() {
    _events.onDisable.Invoke();
}

engine::Tween UITweener::Setup(engine::Tween tween) {
    if (_data.useCurve) tween.SetEase(_data.curve);
    // With both switches on, the ease is set after the curve.
    if (_data.useEase) tween.SetEase(_data.ease);
    if (_loopPingPong) tween.SetLoopPingPong(-1);
    // The callback holds a Ref and checks it, because the tween may complete after this component
    // is gone.
    engine::Ref<UITweener> self(this);
    tween.SetOnComplete([self] {
        if (UITweener* t = self.Get()) t->_events.onComplete.Invoke();
    });
    return tween;
}

void UITweener::Move() {
    engine::ui::RectTransform* target = _target.Get();
    if (!_initialized || !target) return;
    // The offset counts from the current position, not the captured one. With an offset of 50, an
    // element at 100 goes to 150, and a second call after that goes to 200.
    Setup(Tweens::MoveAnchored(*target, target->AnchoredPosition() + _data.offset, _duration));
}

void UITweener::Rotate() {
    engine::ui::RectTransform* target = _target.Get();
    if (!_initialized || !target) return;
    Setup(Tweens::RotateZ(target->gameObject(), _data.rotationOffset, _duration));
}

void UITweener::Scale() {
    engine::ui::RectTransform* target = _target.Get();
    if (!_initialized || !target) return;
    Setup(Tweens::ScaleXY(target->gameObject(), _data.scale, _duration));
}

void UITweener::ScaleIn() {
    engine::ui::RectTransform* target = _target.Get();
    if (!_initialized || !target) return;
    // Only x and y collapse to zero; z is kept. The end size is _data.scale, not the captured
    // scale.
    target->SetLocalScale({0, 0, target->LocalScale().z});
    Scale();
}

void UITweener::ScaleOut() {
    engine::ui::RectTransform* target = _target.Get();
    if (!_initialized || !target) return;
    // Starts from full size whatever the element's scale was, then goes to _data.scale, so that
    // field decides how small it ends.
    target->SetLocalScale({1, 1, target->LocalScale().z});
    Scale();
}

void UITweener::Punch() {
    engine::ui::RectTransform* target = _target.Get();
    if (!_initialized || !target) return;
    // A punch during a punch must start from the captured scale. Without these two calls the old
    // tween would compete with the new one, and growth would begin from a half-grown size.
    Cancel();
    ResetScale();
    const float half = _duration * 0.5f;
    engine::Tween grow =
        Tweens::ScaleXY(target->gameObject(), _data.scale, half).SetEase(engine::Ease::OutQuad);
    // Setup receives the joined tween, so onComplete belongs to the whole punch and not to the
    // grow half. With a duration of 0.3, each half takes 0.15 seconds.
    Setup(grow.Then(Tweens::ScaleXY(target->gameObject(), _initScale, half).SetEase(engine::Ease::InQuad)));
}

bool UITweener::HasCanvasGroup() {
    // Awake may have found no group, so look again: one added to the target later still works.
    // _initAlpha then stays at its default of 1, which is what ResetTween restores.
    if (_cachedCanvasGroup.Empty())
        if (engine::ui::RectTransform* target = _target.Get())
            _cachedCanvasGroup = target->GetComponent<engine::ui::CanvasGroup>();
    if (!_cachedCanvasGroup.Empty()) return true;
    engine::Log::Error("To modify alpha, attach CanvasGroup to target.", this);
    return false;
}

void UITweener::Alpha() {
    if (!HasCanvasGroup()) return;
    Setup(Tweens::Alpha(*_cachedCanvasGroup.Get(), _data.alpha, _duration));
}

void UITweener::FadeIn() {
    if (!HasCanvasGroup()) return;
    _cachedCanvasGroup.Get()->SetAlpha(0);
    // This overwrites the configured alpha, so a later plain Alpha() also goes to 1. FadeOut does
    // the same with 0.
    _data.alpha = 1;
    Alpha();
}

void UITweener::FadeOut() {
    if (!HasCanvasGroup()) return;
    _cachedCanvasGroup.Get()->SetAlpha(1);
    _data.alpha = 0;
    Alpha();
}

void UITweener::Cancel() {
    if (engine::ui::RectTransform* target = _target.Get()) Tweens::Cancel(target->gameObject());
}

void UITweener::CancelAndReset() {
    ResetTween();
    Cancel();
}

void UITweener::ResetTween() {
    engine::ui::RectTransform* target = _target.Get();
    if (!_initialized || !target) return;
    // Restores position, scale and alpha, but not rotation, which Awake does not capture.
    target->SetAnchoredPosition(_initPos);
    ResetScale();
    if (auto* group = _cachedCanvasGroup.Get()) group->SetAlpha(_initAlpha);
}

void UITweener::ResetScale() {
    engine::ui::RectTransform* target = _target.Get();
    if (!_initialized || !target) return;
    target->SetLocalScale({_initScale.x, _initScale.y, target->LocalScale().z});
}

} // namespace quorvel::Runtime::UI

namespace UI = quorvel::Runtime::UI;
using TweenerEvents = UI::UITweener::Events;
using TweenerData = UI::UITweener::Data;

// Events and Data are registered as types of their own because UITweener below has a field of
// each.
QUORVEL_TYPE_NAMED(TweenerEvents, "UITweener.Events") {
    type.Field<&TweenerEvents::onEnable>("onEnable")
        .Field<&TweenerEvents::onDisable>("onDisable")
        .Field<&TweenerEvents::onComplete>("onComplete");
}
QUORVEL_TYPE_NAMED(TweenerData, "UITweener.Data") {
    type.Field<&TweenerData::offset>("offset")
        .Field<&TweenerData::scale>("scale")
        .Field<&TweenerData::alpha>("alpha")
        .Field<&TweenerData::useCurve>("useCurve")
        .Field<&TweenerData::curve>("curve")
        .Field<&TweenerData::useEase>("useEase")
        .Field<&TweenerData::ease>("ease")
        .Field<&TweenerData::rotationOffset>("rotationOffset");
}
QUORVEL_TYPE_NAMED(UI::UITweener, "UITweener") {
    type.Base<engine::Behaviour>()
        .Field<&UI::UITweener::_target>("_target")
        .Field<&UI::UITweener::_duration>("_duration")
        .Field<&UI::UITweener::_loopPingPong>("_loopPingPong")
        .Field<&UI::UITweener::_events>("_events")
        .Field<&UI::UITweener::_data>("_data")
        .Method<&UI::UITweener::Move>("Move")
        .Method<&UI::UITweener::Rotate>("Rotate")
        .Method<&UI::UITweener::Scale>("Scale")
        .Method<&UI::UITweener::ScaleIn>("ScaleIn")
        .Method<&UI::UITweener::ScaleOut>("ScaleOut")
        .Method<&UI::UITweener::Punch>("Punch")
        .Method<&UI::UITweener::Alpha>("Alpha")
        .Method<&UI::UITweener::FadeIn>("FadeIn")
        .Method<&UI::UITweener::FadeOut>("FadeOut")
        .Method<&UI::UITweener::Cancel>("Cancel")
        .Method<&UI::UITweener::CancelAndReset>("CancelAndReset")
        .Method<&UI::UITweener::ResetTween>("ResetTween")
        .Method<&UI::UITweener::ResetScale>("ResetScale");
}
