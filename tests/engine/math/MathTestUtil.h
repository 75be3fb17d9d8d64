// Readable failure output and tolerance checks for the math tests.
#pragma once

#include "engine/math/Math.h"

#include <gtest/gtest.h>

#include <ostream>

namespace engine {

// GoogleTest finds PrintTo by argument-dependent lookup, so these overloads must stay in the
// namespace of the types they print.
inline void PrintTo(const Vector2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(const Vector3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(const Vector4& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline void PrintTo(const Quaternion& q, std::ostream* os) {
    *os << "Q(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ") euler ";
    PrintTo(q.EulerAngles(), os);
}
inline void PrintTo(const Color& c, std::ostream* os) {
    *os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
// Prints row by row through the (row, column) accessor, so the output reads like written maths
// although storage runs by columns.
inline void PrintTo(const Matrix4x4& m, std::ostream* os) {
    for (int r = 0; r < 4; ++r)
        *os << (r ? " | " : "[") << m(r, 0) << " " << m(r, 1) << " " << m(r, 2) << " " << m(r, 3);
    *os << "]";
}

} // namespace engine

namespace mathtest {

// The qualified call sees only overloads declared above this point, so a PrintTo for a new type
// has to be added before this template.
template <typename T> std::string Str(const T& v) {
    std::ostringstream os;
    engine::PrintTo(v, &os);
    return os.str();
}

// T is deduced from both arguments, so they must have the same type; that is why callers write
// Vector3{...} rather than bare braces. What eps means is left to the type's own Approximately.
template <typename T>::testing::AssertionResult Near(const T& actual, const T& expected, float eps = 1e-4f) {
    if (T::Approximately(actual, expected, eps)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << Str(actual) << " is not within " << eps << " of " << Str(expected);
}

// Angles equal modulo 360.
inline ::testing::AssertionResult SameAngle(float actual, float expected, float eps = 1e-3f) {
    // Comparing the wrapped difference lets 359.9999 match 0.
    if (std::fabs(engine::Mathf::DeltaAngle(actual, expected)) <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not the angle " << expected;
}

} // namespace mathtest
