// Picking the world through the camera: the physics ray through a screen point, optionally
// refused while the pointer is over the UI (so a tap on a button does not also hit the level).
#pragma once

#include "engine/math/Ray.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"

#include <optional>
#include <span>

namespace engine {
class Camera;
}

namespace quorvel::Extensions {

class CameraExt {
public:
    // True when the ray hits within `range` (through `mask` when given) and either
    // `preventUiIntersecting` is off or the pointer is not over a UI element.
    static bool RaycastFromScreenpoint(const engine::Camera& camera, const engine::Vector2& screenPoint,
                                       engine::RaycastHit& hit, float range, std::optional<int> mask = {},
                                       bool preventUiIntersecting = false);
    static bool RaycastFromScreenpoint(const engine::Ray& ray, engine::RaycastHit& hit, float range,
                                       std::optional<int> mask = {}, bool preventUiIntersecting = false);
    // Fills `hits` (nearest first) without allocating; returns how many.
    static int RaycastFromScreenpointAll(const engine::Camera& camera, const engine::Vector2& screenPoint,
                                         std::span<engine::RaycastHit> hits, float range,
                                         std::optional<int> mask = {});
};

} // namespace quorvel::Extensions
