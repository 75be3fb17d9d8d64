// Guards for numbers on their way into the physics world. One NaN or infinity in a body spreads
// to every body it touches, and Bullet then stops simulating them for good, so setters refuse
// such values: one error line naming the setter, the old value kept.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cmath>

namespace engine {
class Object;
}

namespace engine::physics {

inline bool Finite(float v) {
    return std::isfinite(v);
}
inline bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool Finite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// `ok`, after saying "Non-finite value refused by <setter>." when it is not.
bool Accept(bool ok, const char* setter, const Object* context);

} // namespace engine::physics
