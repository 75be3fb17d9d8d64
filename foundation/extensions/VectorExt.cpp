/*
 * Implements the vector helpers as small value computations with in-place wrappers around most of
 * them. The wrappers call their NoRef or NonRef twin and assign the result, so the arithmetic is
 * written once. Missing optional components are resolved by two local functions, one for setting
 * and one for adding or subtracting. The random functions draw from one shared generator unless
 * GetRandom is handed another, so their calls advance a common sequence.
 */
#include "foundation/extensions/VectorExt.h"

#include "engine/core/Transform.h"
#include "engine/platform/Random.h"
#include "foundation/extensions/RandomExt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quorvel::Extensions {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {
// A missing component keeps its current value, while a given 0 really writes 0.
float Or(const OptFloat& given, float current) {
    return given ? *given : current;
}
// A missing component counts as 0, which leaves a sum or a difference unchanged.
float Plus(const OptFloat& given) {
    return given ? *given : 0.0f;
}
} // namespace

engine::Random& VectorExt::Generator() {
    // Constructed on the first call and kept until the program ends, so the returned reference
    // stays valid between calls.
    static engine::Random generator;
    return generator;
}

Vector3 VectorExt::DirectionTo(const Vector3& from, const Vector3& to) {
    return to - from;
}

Vector3 VectorExt::Set(Vector3& v, OptFloat x, OptFloat y, OptFloat z) {
    return v = SetNoRef(v, x, y, z);
}
Vector3 VectorExt::SetNoRef(Vector3 v, OptFloat x, OptFloat y, OptFloat z) {
    // With only y given as 5, (1, 2, 3) becomes (1, 5, 3).
    return {Or(x, v.x), Or(y, v.y), Or(z, v.z)};
}
Vector3 VectorExt::Add(Vector3& v, OptFloat x, OptFloat y, OptFloat z) {
    return v = AddNoRef(v, x, y, z);
}
Vector3 VectorExt::AddNoRef(Vector3 v, OptFloat x, OptFloat y, OptFloat z) {
    return {v.x + Plus(x), v.y + Plus(y), v.z + Plus(z)};
}
Vector3 VectorExt::Sub(Vector3& v, OptFloat x, OptFloat y, OptFloat z) {
    return v = SubNoRef(v, x, y, z);
}
Vector3 VectorExt::SubNoRef(Vector3 v, OptFloat x, OptFloat y, OptFloat z) {
    return {v.x - Plus(x), v.y - Plus(y), v.z - Plus(z)};
}
Vector2 VectorExt::Set(Vector2& v, OptFloat x, OptFloat y) {
    return v = SetNoRef(v, x, y);
}
Vector2 VectorExt::SetNoRef(Vector2 v, OptFloat x, OptFloat y) {
    return {Or(x, v.x), Or(y, v.y)};
}
Vector2 VectorExt::Add(Vector2& v, OptFloat x, OptFloat y) {
    return v = AddNoRef(v, x, y);
}
Vector2 VectorExt::AddNoRef(Vector2 v, OptFloat x, OptFloat y) {
    return {v.x + Plus(x), v.y + Plus(y)};
}
Vector2 VectorExt::Sub(Vector2& v, OptFloat x, OptFloat y) {
    return v = SubNoRef(v, x, y);
}
Vector2 VectorExt::SubNoRef(Vector2 v, OptFloat x, OptFloat y) {
    return {v.x - Plus(x), v.y - Plus(y)};
}

Vector3 VectorExt::Div(Vector3& v, const Vector3& by) {
    return v = DivNonRef(v, by);
}
Vector3 VectorExt::DivNonRef(const Vector3& v, const Vector3& by) {
    return {v.x / by.x, v.y / by.y, v.z / by.z};
}
Vector3 VectorExt::Mult(Vector3& v, const Vector3& by) {
    return v = MultNonRef(v, by);
}
Vector3 VectorExt::MultNonRef(const Vector3& v, const Vector3& by) {
    return Vector3::Scale(v, by);
}
Vector3 VectorExt::Mult(Vector3& v, float by) {
    return v = MultNonRef(v, by);
}
Vector3 VectorExt::MultNonRef(const Vector3& v, float by) {
    return v * by;
}
Vector3 VectorExt::ToInt(const Vector3& v) {
    // −1.7 becomes −1, not −2 as rounding down would give; the results are still floats.
    return {std::trunc(v.x), std::trunc(v.y), std::trunc(v.z)};
}

float VectorExt::GetRandom(const Vector2& range, engine::Random* generator) {
    // The vector serves as a pair of bounds, x the lower and y the upper; a null generator selects
    // the shared one.
    return RandomExt::NextFloat(generator ? *generator : Generator(), range.x, range.y);
}

int VectorExt::GetRandom(int minInclusive, int maxExclusive, engine::Random* generator) {
    return (generator ? *generator : Generator()).Next(minInclusive, maxExclusive);
}

Vector3 VectorExt::ToVector3(const Vector2& v, float z) {
    return {v.x, v.y, z};
}

Vector3 VectorExt::RandomOffset(const Vector3& v, const Vector3& range) {
    engine::Random& g = Generator();
    Vector3 p;
    // Points are drawn in the cube −1 … 1 and redrawn until one lies in the unit sphere, which
    // keeps the spread even instead of favouring the corners. About half of the cube is accepted,
    // so the number of draws taken from the shared generator varies from call to call.
    do {
        p = {RandomExt::NextFloat(g, -1, 1), RandomExt::NextFloat(g, -1, 1), RandomExt::NextFloat(g, -1, 1)};
    } while (p.SqrMagnitude() > 1.0f);
    // Scaling comes after the sphere test, so the offsets fill an ellipsoid; a range of 0 on an
    // axis leaves that axis of v unchanged.
    return v + Vector3::Scale(p, range);
}

Vector3 VectorExt::RandomOffset(const Vector3& v, float r) {
    return RandomOffset(v, Vector3(r, r, r));
}

Vector3 VectorExt::Clamp(Vector3& v, const Vector3& min, const Vector3& max) {
    // The upper bound is applied last and so wins if min is above max on an axis.
    for (int i = 0; i < 3; ++i)
        v[i] = std::min(std::max(v[i], min[i]), max[i]);
    return v;
}

Vector3 VectorExt::Clamp1(Vector3& v) {
    return Clamp(v, -Vector3::One(), Vector3::One());
}

bool VectorExt::Approximately(const Vector3& a, const Vector3& b, float tolerance) {
    // The comparison is strict, so a tolerance of 0 rejects even equal vectors.
    return std::abs(a.x - b.x) < tolerance && std::abs(a.y - b.y) < tolerance &&
           std::abs(a.z - b.z) < tolerance;
}

Quaternion VectorExt::LookRotation(const Vector3& from, const Vector3& to) {
    // The direction is the difference of the two points and is passed on without being normalised.
    return Quaternion::LookRotation(to - from);
}

Quaternion VectorExt::LookRotation(const Vector3& direction) {
    return Quaternion::LookRotation(direction);
}

Vector3 VectorExt::Parabola(const Vector3& start, const Vector3& highest, const Vector3& end, float t) {
    return ParabolaUclamped(start, highest, end, std::clamp(t, 0.0f, 1.0f));
}

// The curve passes through start at t = 0 and end at t = 1, but is only pulled towards highest.
// With heights 0, 4 and 0, t = 0.5 gives p = 2 and q = 2, so the curve peaks at 2, half the
// control height. A t outside 0 … 1 continues the curve beyond its ends.
Vector3 VectorExt::ParabolaUclamped(const Vector3& start, const Vector3& highest, const Vector3& end,
                                    float t) {
    Vector3 p = Vector3::LerpUnclamped(start, highest, t);
    Vector3 q = Vector3::LerpUnclamped(highest, end, t);
    return Vector3::LerpUnclamped(p, q, t);
}

Vector3 VectorExt::Abs(Vector3& v) {
    return v = AbsNoRef(v);
}

Vector3 VectorExt::AbsNoRef(const Vector3& v) {
    return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}

float VectorExt::DownDot(const engine::Transform& node) {
    // This is the cosine of the tilt from world up: a node leaning 60 degrees gives 0.5, one lying
    // on its side 0.
    return Vector3::Dot(node.Up(), Vector3::Up());
}

float VectorExt::Length(const Vector3& v) {
    // (3, 4, 0) gives 7, where the Euclidean length is 5, so thresholds for the two are not
    // interchangeable.
    return std::abs(v.x) + std::abs(v.y) + std::abs(v.z);
}

std::string VectorExt::ToString(const Vector3& v, int digits) {
    // printf treats a negative precision as if none were given and prints six decimals; the clamp
    // turns it into 0 decimals instead.
    digits = std::clamp(digits, 0, 9);
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%.*f %.*f %.*f", digits, static_cast<double>(v.x), digits,
                  static_cast<double>(v.y), digits, static_cast<double>(v.z));
    return buffer;
}

} // namespace quorvel::Extensions
