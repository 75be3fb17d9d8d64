/*
 * Casts physics rays through a screen point and returns either one hit or a buffer of hits. The
 * camera overload builds the ray and hands it to the ray overload, which holds the cast and the UI
 * test. The buffer form casts directly and makes no UI test.
 */
#include "foundation/extensions/physics/CameraExt.h"

#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

namespace quorvel::Extensions {

namespace {
engine::Ray ThroughScreen(const engine::Camera& camera, const engine::Vector2& p) {
    return camera.ScreenPointToRay(engine::Vector3(p.x, p.y, 0));
}
// Only a missing mask selects the default layers; a given mask of 0 is passed on as 0.
int MaskOrDefault(std::optional<int> mask) {
    return mask.value_or(engine::Physics::DEFAULT_RAYCAST_LAYERS);
}
} // namespace

bool CameraExt::RaycastFromScreenpoint(const engine::Camera& camera, const engine::Vector2& screenPoint,
                                       engine::RaycastHit& hit, float range, std::optional<int> mask,
                                       bool preventUiIntersecting) {
    return RaycastFromScreenpoint(ThroughScreen(camera, screenPoint), hit, range, mask,
                                  preventUiIntersecting);
}

bool CameraExt::RaycastFromScreenpoint(const engine::Ray& ray, engine::RaycastHit& hit, float range,
                                       std::optional<int> mask, bool preventUiIntersecting) {
    if (!engine::Physics::Raycast(ray.origin, ray.direction, hit, range, MaskOrDefault(mask))) return false;
    // The UI test concerns the event system's pointer, not the point the ray was built from. It
    // comes after the cast, so hit may already be filled when this returns false; callers should
    // go by the return value.
    return !preventUiIntersecting || !engine::ui::EventSystem::IsPointerOverUI();
}

int CameraExt::RaycastFromScreenpointAll(const engine::Camera& camera, const engine::Vector2& screenPoint,
                                         std::span<engine::RaycastHit> hits, float range,
                                         std::optional<int> mask) {
    engine::Ray ray = ThroughScreen(camera, screenPoint);
    return engine::Physics::RaycastNonAlloc(ray.origin, ray.direction, hits, range, MaskOrDefault(mask));
}

} // namespace quorvel::Extensions
