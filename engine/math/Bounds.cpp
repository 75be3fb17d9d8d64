/*
 * Tests a ray against the box by narrowing the stretch of the ray that lies between each axis's
 * two faces; an empty stretch is a miss and leaves distance unset.
 */
#include "engine/math/Bounds.h"

#include <utility>

namespace engine {

bool Bounds::IntersectRay(const Vector3& origin, const Vector3& direction, float& distance) const {
    Vector3 dir = direction.Normalized();
    if (dir == Vector3::Zero()) return false;
    Vector3 lo = Min(), hi = Max();
    // Starting at zero ignores hits behind the origin.
    float tNear = 0.0f;
    float tFar = Mathf::Infinity;
    // Slab test, one axis at a time.
    for (int axis = 0; axis < 3; ++axis) {
        float o = origin[axis], d = dir[axis];
        // A parallel ray would divide by zero here.
        if (d == 0.0f) {
            if (o < lo[axis] || o > hi[axis]) return false;
            continue;
        }
        float t0 = (lo[axis] - o) / d;
        float t1 = (hi[axis] - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        tNear = Mathf::Max(tNear, t0);
        tFar = Mathf::Min(tFar, t1);
        if (tNear > tFar) return false;
    }
    distance = tNear;
    return true;
}

} // namespace engine
