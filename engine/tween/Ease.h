// Easing types for tweens: linear, the standard in/out/in-out families, spring and punch.
#pragma once

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBounce,
    OutBounce,
    InOutBounce,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    Spring, // overshoots and settles on the end value
    Punch,  // kicks out towards the end value and returns to the start
};

// Eased progress for linear progress t in 0..1. Most types map 0 to 0 and 1 to 1; back, elastic and
// spring overshoot on the way; punch returns to 0 at the end.
float Evaluate(Ease ease, float t);

} // namespace engine
