/*
 * Maps linear progress to eased progress by a switch over the easing type. The in, out and in-out
 * curves come from tweeny, run from 0 to 1; spring and punch have formulas of their own. Evaluate
 * settles both ends before the switch, so the formulas only have to be right between them. A
 * reflection table at the bottom pairs the enum's names with its numbers.
 */
#include "engine/tween/Ease.h"

#include "engine/core/Reflection.h"

#include <tweeny/easing.h>

#include <cmath>

namespace engine {
namespace {

// The curves take a start and an end value; with 0 and 1 the result is the eased ratio itself.
template <typename E> float Run(float t) {
    return E::run(t, 0.0f, 1.0f);
}

// Rises past the end value and settles on it.
float SpringEase(float t) {
    // At t = 0.5 the sine term adds about 0.157 to t and the factor is 1.6, giving about 1.05,
    // already past the end. At t = 1 the power is 0 and the factor 1, which leaves the end value.
    // Beyond 1 the power would take a negative base and give NaN.
    float s = (std::sin(t * 3.14159265f * (0.2f + 2.5f * t * t * t)) * std::pow(1.0f - t, 2.2f) + t) *
              (1.0f + 1.2f * (1.0f - t));
    return s;
}

// A decaying swing towards the end value that comes back to rest at the start.
float PunchEase(float t) {
    if (t <= 0.0f || t >= 1.0f) return 0.0f;
    const float period = 0.3f;
    // One swing lasts 0.3 of the tween: at t = 0.075 the sine peaks and the result is about 0.59;
    // at t = 0.225 it is about -0.21, on the far side of the start.
    return std::pow(2.0f, -10.0f * t) * std::sin(t * (2.0f * 3.14159265f) / period);
}

} // namespace

float Evaluate(Ease ease, float t) {
    using E = tweeny::easing;
    // Every type starts and ends exactly where it should, whatever its formula's rounding.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return ease == Ease::Punch ? 0.0f : 1.0f;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return Run<E::quadraticInEasing>(t);
    case Ease::OutQuad:
        return Run<E::quadraticOutEasing>(t);
    case Ease::InOutQuad:
        return Run<E::quadraticInOutEasing>(t);
    case Ease::InCubic:
        return Run<E::cubicInEasing>(t);
    case Ease::OutCubic:
        return Run<E::cubicOutEasing>(t);
    case Ease::InOutCubic:
        return Run<E::cubicInOutEasing>(t);
    case Ease::InQuart:
        return Run<E::quarticInEasing>(t);
    case Ease::OutQuart:
        return Run<E::quarticOutEasing>(t);
    case Ease::InOutQuart:
        return Run<E::quarticInOutEasing>(t);
    case Ease::InQuint:
        return Run<E::quinticInEasing>(t);
    case Ease::OutQuint:
        return Run<E::quinticOutEasing>(t);
    case Ease::InOutQuint:
        return Run<E::quinticInOutEasing>(t);
    case Ease::InSine:
        return Run<E::sinusoidalInEasing>(t);
    case Ease::OutSine:
        return Run<E::sinusoidalOutEasing>(t);
    case Ease::InOutSine:
        return Run<E::sinusoidalInOutEasing>(t);
    case Ease::InExpo:
        return Run<E::exponentialInEasing>(t);
    case Ease::OutExpo:
        return Run<E::exponentialOutEasing>(t);
    case Ease::InOutExpo:
        return Run<E::exponentialInOutEasing>(t);
    case Ease::InCirc:
        return Run<E::circularInEasing>(t);
    case Ease::OutCirc:
        return Run<E::circularOutEasing>(t);
    case Ease::InOutCirc:
        return Run<E::circularInOutEasing>(t);
    case Ease::InBounce:
        return Run<E::bounceInEasing>(t);
    case Ease::OutBounce:
        return Run<E::bounceOutEasing>(t);
    case Ease::InOutBounce:
        return Run<E::bounceInOutEasing>(t);
    case Ease::InBack:
        return Run<E::backInEasing>(t);
    case Ease::OutBack:
        return Run<E::backOutEasing>(t);
    case Ease::InOutBack:
        return Run<E::backInOutEasing>(t);
    case Ease::InElastic:
        return Run<E::elasticInEasing>(t);
    case Ease::OutElastic:
        return Run<E::elasticOutEasing>(t);
    case Ease::InOutElastic:
        return Run<E::elasticInOutEasing>(t);
    case Ease::Spring:
        return t >= 1.0f ? 1.0f : SpringEase(t);
    case Ease::Punch:
        return PunchEase(t);
    }
    // Reached by a number outside the enum, which then behaves as linear.
    return t;
}

} // namespace engine

// The numbers must follow the enum's own order in the header: a type inserted in the middle shifts
// those after it, so their entries here need the same shift.
QUORVEL_ENUM(engine::Ease, {{"Linear", 0},       {"InQuad", 1},      {"OutQuad", 2},       {"InOutQuad", 3},
                            {"InCubic", 4},      {"OutCubic", 5},    {"InOutCubic", 6},    {"InQuart", 7},
                            {"OutQuart", 8},     {"InOutQuart", 9},  {"InQuint", 10},      {"OutQuint", 11},
                            {"InOutQuint", 12},  {"InSine", 13},     {"OutSine", 14},      {"InOutSine", 15},
                            {"InExpo", 16},      {"OutExpo", 17},    {"InOutExpo", 18},    {"InCirc", 19},
                            {"OutCirc", 20},     {"InOutCirc", 21},  {"InBounce", 22},     {"OutBounce", 23},
                            {"InOutBounce", 24}, {"InBack", 25},     {"OutBack", 26},      {"InOutBack", 27},
                            {"InElastic", 28},   {"OutElastic", 29}, {"InOutElastic", 30}, {"Spring", 31},
                            {"Punch", 32}});
