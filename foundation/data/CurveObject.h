// A shared tuning curve; it starts as the straight line from (0, 0) to (1, 1), and
// `curve[progress]` evaluates it.
#pragma once

#include "engine/math/AnimationCurve.h"
#include "foundation/data/DataObject.h"

namespace quorvel::Runtime {

class CurveObject : public DataObject<engine::AnimationCurve> {
public:
    CurveObject() : DataObject(engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f)) {}
    float operator[](float progress) const { return _value.Evaluate(progress); }
};

} // namespace quorvel::Runtime
