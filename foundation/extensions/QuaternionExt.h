// Quaternion helpers: interpolation, partial component set, and clamping a rotation per axis
// (the ragdoll's joint limits rely on the exact clamp).
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <optional>

namespace quorvel::Extensions {

class QuaternionExt {
public:
    static engine::Quaternion Lerp(engine::Quaternion& from, const engine::Quaternion& to, float t);
    static engine::Quaternion LerpNoRef(const engine::Quaternion& from, const engine::Quaternion& to,
                                        float t);
    static engine::Quaternion SlerpNoRef(const engine::Quaternion& from, const engine::Quaternion& to,
                                         float t);
    // The given components only; w is kept.
    static engine::Quaternion Set(engine::Quaternion& q, std::optional<float> x = {},
                                  std::optional<float> y = {}, std::optional<float> z = {});
    static engine::Quaternion SetNoRef(engine::Quaternion q, std::optional<float> x = {},
                                       std::optional<float> y = {}, std::optional<float> z = {});
    // x, y and z divided by w; each read as the angle 2·atan(c) in degrees, clamped into
    // min … max of its axis, written back as tan(angle / 2); the result normalised.
    static engine::Quaternion Clamp(engine::Quaternion& q, const engine::Vector3& min,
                                    const engine::Vector3& max);
};

} // namespace quorvel::Extensions
