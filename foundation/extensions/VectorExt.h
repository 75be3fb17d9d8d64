// Vector helpers: partial set/add/subtract (only the components given change), component-wise
// arithmetic, random offsets, clamping, the quadratic "parabola" used for throws and jumps, and
// the cheap |x| + |y| + |z| length. Ref forms change their argument and return it; NoRef and
// NonRef forms return the value only. Random members share this family's generator.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <optional>
#include <string>

namespace engine {
class Random;
class Transform;
} // namespace engine

namespace quorvel::Extensions {

using OptFloat = std::optional<float>;

class VectorExt {
public:
    // to − from, not normalised.
    static engine::Vector3 DirectionTo(const engine::Vector3& from, const engine::Vector3& to);

    static engine::Vector3 Set(engine::Vector3& v, OptFloat x = {}, OptFloat y = {}, OptFloat z = {});
    static engine::Vector3 SetNoRef(engine::Vector3 v, OptFloat x = {}, OptFloat y = {}, OptFloat z = {});
    static engine::Vector3 Add(engine::Vector3& v, OptFloat x = {}, OptFloat y = {}, OptFloat z = {});
    static engine::Vector3 AddNoRef(engine::Vector3 v, OptFloat x = {}, OptFloat y = {}, OptFloat z = {});
    static engine::Vector3 Sub(engine::Vector3& v, OptFloat x = {}, OptFloat y = {}, OptFloat z = {});
    static engine::Vector3 SubNoRef(engine::Vector3 v, OptFloat x = {}, OptFloat y = {}, OptFloat z = {});
    static engine::Vector2 Set(engine::Vector2& v, OptFloat x = {}, OptFloat y = {});
    static engine::Vector2 SetNoRef(engine::Vector2 v, OptFloat x = {}, OptFloat y = {});
    static engine::Vector2 Add(engine::Vector2& v, OptFloat x = {}, OptFloat y = {});
    static engine::Vector2 AddNoRef(engine::Vector2 v, OptFloat x = {}, OptFloat y = {});
    static engine::Vector2 Sub(engine::Vector2& v, OptFloat x = {}, OptFloat y = {});
    static engine::Vector2 SubNoRef(engine::Vector2 v, OptFloat x = {}, OptFloat y = {});

    // Component-wise.
    static engine::Vector3 Div(engine::Vector3& v, const engine::Vector3& by);
    static engine::Vector3 DivNonRef(const engine::Vector3& v, const engine::Vector3& by);
    static engine::Vector3 Mult(engine::Vector3& v, const engine::Vector3& by);
    static engine::Vector3 MultNonRef(const engine::Vector3& v, const engine::Vector3& by);
    static engine::Vector3 Mult(engine::Vector3& v, float by);
    static engine::Vector3 MultNonRef(const engine::Vector3& v, float by);
    // Each component truncated towards zero.
    static engine::Vector3 ToInt(const engine::Vector3& v);

    // A uniform float from range.x up to range.y.
    static float GetRandom(const engine::Vector2& range, engine::Random* generator = nullptr);
    // A uniform integer from minInclusive up to maxExclusive.
    static int GetRandom(int minInclusive, int maxExclusive, engine::Random* generator = nullptr);
    static engine::Vector3 ToVector3(const engine::Vector2& v, float z = 0);

    // v plus a random point inside the unit sphere, scaled per axis by range (or by r).
    static engine::Vector3 RandomOffset(const engine::Vector3& v, const engine::Vector3& range);
    static engine::Vector3 RandomOffset(const engine::Vector3& v, float r);

    static engine::Vector3 Clamp(engine::Vector3& v, const engine::Vector3& min, const engine::Vector3& max);
    static engine::Vector3 Clamp1(engine::Vector3& v);
    // Every component differs by less than tolerance.
    static bool Approximately(const engine::Vector3& a, const engine::Vector3& b, float tolerance);

    static engine::Quaternion LookRotation(const engine::Vector3& from, const engine::Vector3& to);
    static engine::Quaternion LookRotation(const engine::Vector3& direction);

    // The quadratic curve from start to end with `highest` as its control point:
    // lerp(lerp(start, highest, t), lerp(highest, end, t), t), t clamped to 0 … 1.
    static engine::Vector3 Parabola(const engine::Vector3& start, const engine::Vector3& highest,
                                    const engine::Vector3& end, float t);
    static engine::Vector3 ParabolaUclamped(const engine::Vector3& start, const engine::Vector3& highest,
                                            const engine::Vector3& end, float t);

    static engine::Vector3 Abs(engine::Vector3& v);
    static engine::Vector3 AbsNoRef(const engine::Vector3& v);
    // The node's up · world up: 1 upright, −1 upside down.
    static float DownDot(const engine::Transform& node);
    // |x| + |y| + |z|, not the Euclidean length.
    static float Length(const engine::Vector3& v);
    // "x y z", each with `digits` decimals.
    static std::string ToString(const engine::Vector3& v, int digits);

    static engine::Random& Generator();
};

} // namespace quorvel::Extensions
