/*
 * One class scales a shutter model from closed to open through a tween, and the other runs an
 * endless routine that toggles a light in bursts. Both are driven by values set on the component,
 * and they share no state.
 */
#include "game/rooms/Decorations.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Light.h"
#include "engine/tween/Tweens.h"
#include "foundation/extensions/RandomExt.h"
#include "foundation/extensions/VectorExt.h"

namespace Game::Scripts::Runtime::Rooms {

// The lerp is unclamped, so a curve that overshoots carries through: with _maxScale 2, a norm of
// 1.1 gives a y scale of 2.2. The bar is placed after the scaling, so that a lower point attached
// to the model is read where it has moved to.
void RollerShutter::UpdateProgress(float norm) {
    _progress = norm;
    if (engine::GameObject* model = _model.Get()) {
        engine::Vector3 s = model->transform().LocalScale();
        s.y = engine::Mathf::LerpUnclamped(0, _maxScale, norm);
        model->transform().SetLocalScale(s);
    }
    if (engine::GameObject* bar = _lowerBar.Get())
        if (engine::Transform* lower = _lowerPoint.Get()) bar->transform().SetPosition(lower->Position());
}

// The tween runs from 1 down to 0, matching closed to open, and its callback checks the reference
// because the shutter may be destroyed before _openTime has passed.
void RollerShutter::Open() {
    engine::Ref<RollerShutter> self(this);
    engine::Tweens::Value(gameObject(), 1, 0, _openTime, [self](float v) {
        if (RollerShutter* s = self.Get()) s->UpdateProgress(v);
    }).SetEase(_openCurve);
}

void FlickeringLight::Awake() {
    if (_light.Empty()) _light = GetComponent<engine::Light>();
}

void FlickeringLight::OnEnable() {
    StartFlickerCycle();
}

// A routine is started only on an object active in the hierarchy, so a direct call on an inactive
// one does nothing.
void FlickeringLight::StartFlickerCycle() {
    if (gameObject().ActiveInHierarchy()) StartRoutine(Cycle());
}

engine::Routine FlickeringLight::Cycle() {
    engine::Random& random = quorvel::Extensions::VectorExt::Generator();
    for (;;) {
        co_await engine::WaitForSeconds(
            quorvel::Extensions::RandomExt::NextFloat(random, _interval.x, _interval.y));
        const float duration =
            quorvel::Extensions::RandomExt::NextFloat(random, _flickerDuration.x, _flickerDuration.y);
        // The cast drops the fraction, so a draw of 5.9 gives 5 toggles. A count of 0 gets a step
        // of 0 instead of a division by zero, and the burst is skipped.
        const int count = static_cast<int>(
            quorvel::Extensions::RandomExt::NextFloat(random, _flickerCount.x, _flickerCount.y));
        const float step = count > 0 ? duration / static_cast<float>(count) : 0.0f;
        // A duration of 0.6 with 3 toggles holds each state for 0.2 seconds. Starting lit, that
        // goes off, on, off, so an odd count ends dark and the light has to be switched on
        // explicitly afterwards.
        for (int i = 0; i < count; ++i) {
            if (engine::Light* light = _light.Get()) light->SetEnabled(!light->Enabled());
            co_await engine::WaitForSeconds(step);
        }
        if (engine::Light* light = _light.Get()) light->SetEnabled(true);
        // A cycle with no wait at all must still give the frame back.
        if (!(_interval.y > 0)) co_await engine::NextFrame();
    }
}

} // namespace Game::Scripts::Runtime::Rooms

namespace R = Game::Scripts::Runtime::Rooms;

QUORVEL_TYPE_NAMED(R::RollerShutter, "RollerShutter") {
    type.Base<engine::Behaviour>()
        .Field<&R::RollerShutter::_model>("_model")
        .Field<&R::RollerShutter::_maxScale>("_maxScale")
        .Field<&R::RollerShutter::_lowerPoint>("_lowerPoint")
        .Field<&R::RollerShutter::_lowerBar>("_lowerBar")
        .Field<&R::RollerShutter::_openTime>("_openTime")
        .Field<&R::RollerShutter::_openCurve>("_openCurve")
        .Field<&R::RollerShutter::_debugProgress>("_debugProgress");
}
QUORVEL_TYPE_NAMED(R::FlickeringLight, "FlickeringLight") {
    type.Base<engine::Behaviour>()
        .Field<&R::FlickeringLight::_light>("_light")
        .Field<&R::FlickeringLight::_interval>("_interval")
        .Field<&R::FlickeringLight::_flickerCount>("_flickerCount")
        .Field<&R::FlickeringLight::_flickerDuration>("_flickerDuration");
}
