/*
 * Keeps the enabled cameras in a shared list sorted by depth and converts points between world,
 * viewport and screen space. Enabling and disabling add and remove a camera, and `_registered`
 * keeps each one in the list at most once. Conversions pass through viewport space, where 0 to 1
 * spans the camera's own rectangle, and carry in `z` the distance along the camera's forward axis.
 * Screen conversions depend on the current `Screen` size, so results change when it is resized.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Screen.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> all;
    return all;
}
// The sort is stable, so cameras of equal depth keep their order in the list.
void Sort() {
    std::stable_sort(Registry().begin(), Registry().end(),
                     [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
}
} // namespace

Camera::~Camera() {
    // Takes a camera destroyed while enabled off the list, which would otherwise keep a dangling
    // pointer.
    if (_registered) OnDisable();
}

// Finds enabled cameras only; if several carry the tag, the one with the lowest depth wins.
Camera* Camera::Main() {
    for (Camera* c : Registry())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

// This is the live list: enabling, disabling or changing a depth alters it, so don't do so while
// looping over it.
const std::vector<Camera*>& Camera::AllCameras() {
    return Registry();
}

void Camera::OnEnable() {
    if (_registered) return;
    _registered = true;
    Registry().push_back(this);
    Sort();
}

void Camera::OnDisable() {
    if (!_registered) return;
    _registered = false;
    std::erase(Registry(), this);
}

void Camera::SetDepth(float d) {
    _depth = d;
    // A disabled camera needs no sort, as `OnEnable` sorts when it joins.
    if (_registered) Sort();
}

// `_rect` holds fractions of the screen, with `z` as width and `w` as height. On a 540x960 screen,
// (0, 0.5, 1, 0.5) gives x 0, y 480, width 540, height 480.
Rect Camera::PixelRect() const {
    float w = float(Screen::Width()), h = float(Screen::Height());
    return {_rect.x * w, _rect.y * h, _rect.z * w, _rect.w * h};
}
int Camera::PixelWidth() const {
    return int(std::lround(PixelRect().width));
}
int Camera::PixelHeight() const {
    return int(std::lround(PixelRect().height));
}
float Camera::Aspect() const {
    Rect r = PixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::ProjectionMatrix() const {
    if (_orthographic) {
        // The orthographic size is half the visible height: size 5 at aspect 0.5625 shows 10 units
        // by 5.625.
        float h = _orthographicSize, w = h * Aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, _nearClipPlane, _farClipPlane);
    }
    return Matrix4x4::Perspective(_fieldOfView, Aspect(), _nearClipPlane, _farClipPlane);
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    return Matrix4x4::WorldToCameraMatrix(transform().Position(), transform().Rotation());
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    // In the camera's own frame (forward +Z), then the same projection the GPU does.
    Vector3 local = transform().Rotation().Inverse() * (world - transform().Position());
    float halfH = _orthographic ? _orthographicSize : std::tan(_fieldOfView * 0.5f * Mathf::DEG2RAD);
    float halfW = halfH * Aspect();
    // Perspective shrinks with distance. With a 90 degree field of view and aspect 1, local (2, 0,
    // 4) lands at viewport (0.75, 0.5, 4). Behind the camera `z` is negative and x and y come out
    // mirrored, so callers must check `z`.
    float divide = _orthographic ? 1.0f : local.z;
    if (divide == 0) divide = 1e-6f;
    return {0.5f + 0.5f * local.x / (halfW * divide), 0.5f + 0.5f * local.y / (halfH * divide), local.z};
}

// Undoes `WorldToViewportPoint`: with the same camera, (0.75, 0.5, 4) goes back to local (2, 0,
// 4). In perspective a `z` of 0 gives the camera's own position whatever x and y are, so pass a
// real distance.
Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    float halfH = _orthographic ? _orthographicSize : std::tan(_fieldOfView * 0.5f * Mathf::DEG2RAD);
    float halfW = halfH * Aspect();
    float scale = _orthographic ? 1.0f : viewport.z;
    Vector3 local{(viewport.x * 2 - 1) * halfW * scale, (viewport.y * 2 - 1) * halfH * scale, viewport.z};
    return transform().Position() + transform().Rotation() * local;
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    Rect r = PixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    Rect r = PixelRect();
    // A rectangle with no width or height gives 0 on that axis instead of dividing by zero.
    return {r.width > 0 ? (s.x - r.x) / r.width : 0, r.height > 0 ? (s.y - r.y) / r.height : 0, s.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, _nearClipPlane});
    // Orthographic rays are parallel and differ only in their start. Perspective rays start on the
    // near plane and point away from the camera's position.
    if (_orthographic) return {nearPoint, transform().Forward()};
    return {nearPoint, nearPoint - transform().Position()};
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

} // namespace engine

QUORVEL_ENUM(engine::CameraClearFlags, {{"SolidColor", 0}, {"Depth", 1}, {"Nothing", 2}});
QUORVEL_TYPE_NAMED(engine::Camera, "Camera") {
    // `_registered` is left out because it is run-time state, set by `OnEnable` and `OnDisable`.
    type.Base<engine::Behaviour>()
        .Field<&engine::Camera::_fieldOfView>("_fieldOfView")
        .Field<&engine::Camera::_nearClipPlane>("_nearClipPlane")
        .Field<&engine::Camera::_farClipPlane>("_farClipPlane")
        .Field<&engine::Camera::_orthographic>("_orthographic")
        .Field<&engine::Camera::_orthographicSize>("_orthographicSize")
        .Field<&engine::Camera::_backgroundColor>("_backgroundColor")
        .Field<&engine::Camera::_clearFlags>("_clearFlags")
        .Field<&engine::Camera::_cullingMask>("_cullingMask")
        .Field<&engine::Camera::_depth>("_depth")
        .Field<&engine::Camera::_rect>("_rect");
}
