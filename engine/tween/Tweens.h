// The tween scheduler's entry points. Tweens tick once per frame (after Update), on scaled game time
// unless set to real time; each is attached to a target object and stops by itself when that object
// is destroyed. Position, scale and rotation tweens start from wherever the object is when the tween
// starts (after its delay).
//
//     Tweens::MoveLocal(go, {0, 2, 0}, 0.5f).SetEase(Ease::OutBack).SetLoopPingPong();
//     int id = Tweens::Value(go, 0, 1, 2.0f, [&](float v) { bar.SetFill(v); }).SetRealTime().Id();
//     Tweens::Cancel(go);
#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Spline.h"
#include "engine/tween/Tween.h"

#include <functional>

namespace engine {

class GameObject;
class Object;
namespace ui {
class CanvasGroup;
class RectTransform;
} // namespace ui

class Tweens {
public:
    static Tween Value(Object& target, float from, float to, float seconds,
                       std::function<void(float)> onUpdate);
    // A vector value handed to `apply` each step: the building block for properties of other modules
    // (a rectangle's anchored position, a canvas group's opacity).
    static Tween Vector(Object& target, const Vector3& from, const Vector3& to, float seconds,
                        std::function<void(const Vector3&)> apply);
    static Tween Move(GameObject& target, const Vector3& to, float seconds);      // world position
    static Tween MoveLocal(GameObject& target, const Vector3& to, float seconds); // local position
    // Constant speed along the spline's path, in world or local space.
    static Tween MoveSpline(GameObject& target, const Spline& path, float seconds, bool local = false);
    static Tween Scale(GameObject& target, const Vector3& to, float seconds); // local scale
    static Tween ScaleXY(GameObject& target, const Vector2& to, float seconds);
    // By `degrees` about the local Z axis, from the rotation at the start.
    static Tween RotateZ(GameObject& target, float degrees, float seconds);
    // By `degrees` about the world `axis` through the object's own pivot, from the rotation at the
    // start; only the rotation is touched, so a move tween can run alongside (a pickup bobs and spins).
    static Tween Spin(GameObject& target, const Vector3& axis, float degrees, float seconds);
    // To local Euler angles.
    static Tween RotateLocal(GameObject& target, const Vector3& euler, float seconds);
    // By `degrees` about `axis` through `point` (world space), turning the object with it.
    static Tween RotateAround(GameObject& target, const Vector3& point, const Vector3& axis, float degrees,
                              float seconds);

    // A rectangle's anchored position, from where it is when the tween starts.
    static Tween MoveAnchored(ui::RectTransform& target, const Vector2& to, float seconds);
    // A canvas group's opacity, from what it is when the tween starts.
    static Tween Alpha(ui::CanvasGroup& target, float to, float seconds);

    static bool Cancel(int id);
    // Every tween on the object or on one of its components; returns how many.
    static int Cancel(Object& target);
    static bool IsTweening(const Object& target);
    static bool IsRunning(int id);
    static int Count();
};

} // namespace engine
