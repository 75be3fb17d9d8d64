// Position, rotation and scale of a game object, and its place in the hierarchy. A transform
// owns its children's game objects; their order is the sibling order. World values are cached
// and recomputed when this transform or an ancestor changes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

enum class Space { World, Self };

class Transform final : public Component {
    QUORVEL_REFLECTED
public:
    Transform() = default;
    ~Transform() override;

    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const Vector3& p);
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& r);
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(const Vector3& s);
    Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }
    void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& r);

    Vector3 Position() const;
    void SetPosition(const Vector3& p);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& r);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& r);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 LossyScale() const;

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    void SetForward(const Vector3& forward) { SetRotation(Quaternion::LookRotation(forward)); }

    const Matrix4x4& LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }

    Vector3 TransformPoint(const Vector3& p) const { return LocalToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(const Vector3& p) const;
    // Directions ignore scale; vectors are scaled.
    Vector3 TransformDirection(const Vector3& d) const { return Rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Rotation().Inverse() * d; }
    Vector3 TransformVector(const Vector3& v) const { return LocalToWorldMatrix().MultiplyVector(v); }
    Vector3 InverseTransformVector(const Vector3& v) const;

    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3::Up());
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::Up()) {
        LookAt(target.Position(), worldUp);
    }
    void Translate(const Vector3& offset, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);

    Transform* Parent() const { return _parent; }
    // Keeps the world pose when `worldPositionStays`, else keeps the local values. Refuses (with an
    // error line) to parent a transform under itself or its own descendant.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& Root();
    bool IsChildOf(const Transform& ancestor) const;

    size_t ChildCount() const { return _children.size(); }
    Transform& GetChild(size_t index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingCount()) - 1); }
    // By name or "a/b/c" path below this transform; null when absent.
    Transform* Find(std::string_view path) const;
    void DetachChildren();

    // Moves on with every change of this transform's world pose (its own or an ancestor's);
    // physics and rendering compare it.
    uint64_t ChangeStamp() const;
    bool HasChanged() const { return _hasChanged || ChangeStamp() != _unchangedAt; }
    void SetHasChanged(bool changed);

    void OnAfterDeserialize() override { MarkDirty(); }

    // Moves a root transform (and its tree) to the root of another scene.
    void MoveToScene(int sceneHandle);

private:
    friend class GameObject;
    friend class Engine; // end-of-frame destruction takes the dead out of child lists in one pass
    static void SetSceneOfTree(GameObject& go, int sceneHandle);
    void MarkDirty();
    void UpdateWorld() const;
    size_t SiblingCount() const;
    std::vector<std::unique_ptr<GameObject>>& OwnerList() const;

    Vector3 _localPosition = Vector3::Zero();
    Quaternion _localRotation = Quaternion::Identity();
    Vector3 _localScale = Vector3::One();
    Transform* _parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> _children;

    // World values are worked out when read. A dirty transform's descendants are all dirty too, so
    // marking stops at the first dirty one: writing every node of a chain costs its length, once.
    mutable Matrix4x4 _world = Matrix4x4::Identity();
    mutable Quaternion _worldRotation = Quaternion::Identity();
    mutable bool _dirty = true;
    uint64_t _ownStamp = 0;            // when this transform itself last changed (one clock for all)
    mutable uint64_t _changeStamp = 0; // the latest of its own and its ancestors' stamps
    uint64_t _unchangedAt = ~0ull;     // the stamp when HasChanged was last cleared
    bool _hasChanged = true;
};

} // namespace engine
