// A view into the world: perspective (or orthographic) projection, clip planes, a viewport rectangle
// on the screen, a background colour and a culling mask. Converts between world, viewport
// (0..1 across the camera's rectangle, origin bottom-left) and screen (pixels, origin bottom-left)
// coordinates; the z of a viewport or screen point is the distance in front of the camera.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/math/Color.h"
#include "engine/math/LayerMask.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector4.h"

#include <vector>

namespace engine {

enum class CameraClearFlags { SolidColor = 0, Depth = 1, Nothing = 2 };

class Camera : public Behaviour {
public:
    Camera() = default;
    ~Camera() override;

    // The first live camera tagged "MainCamera", or null.
    static Camera* Main();
    // Every live camera, in drawing order (depth, then the order they went live).
    static const std::vector<Camera*>& AllCameras();

    float FieldOfView() const { return _fieldOfView; } // vertical, degrees
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float NearClipPlane() const { return _nearClipPlane; }
    void SetNearClipPlane(float d) { _nearClipPlane = d; }
    float FarClipPlane() const { return _farClipPlane; }
    void SetFarClipPlane(float d) { _farClipPlane = d; }
    bool Orthographic() const { return _orthographic; }
    void SetOrthographic(bool o) { _orthographic = o; }
    float OrthographicSize() const { return _orthographicSize; } // half the view height, world units
    void SetOrthographicSize(float s) { _orthographicSize = s; }
    Color BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(const Color& c) { _backgroundColor = c; }
    CameraClearFlags ClearFlags() const { return _clearFlags; }
    void SetClearFlags(CameraClearFlags f) { _clearFlags = f; }
    LayerMask CullingMask() const { return _cullingMask; }
    void SetCullingMask(LayerMask m) { _cullingMask = m; }
    float Depth() const { return _depth; }
    void SetDepth(float d);

    // Normalised viewport rectangle on the screen (0..1).
    Rect ViewportRect() const { return {_rect.x, _rect.y, _rect.z, _rect.w}; }
    void SetViewportRect(const Rect& r) { _rect = {r.x, r.y, r.width, r.height}; }
    // The viewport in screen pixels.
    Rect PixelRect() const;
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    Matrix4x4 ProjectionMatrix() const;
    Matrix4x4 WorldToCameraMatrix() const;

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // From the near plane through the point, along the view.
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    QUORVEL_REFLECTED
    float _fieldOfView = 60.0f;
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 1000.0f;
    bool _orthographic = false;
    float _orthographicSize = 5.0f;
    Color _backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    CameraClearFlags _clearFlags = CameraClearFlags::SolidColor;
    LayerMask _cullingMask{-1};
    float _depth = 0.0f;
    Vector4 _rect{0, 0, 1, 1}; // x, y, width, height
    bool _registered = false;
};

} // namespace engine
