/*
 * Keeps the tree of game objects and each one's place in the world. Setters store local values and
 * call MarkDirty, which flags the whole subtree; the world matrix and rotation are worked out only
 * when read, by UpdateWorld. World-space setters first convert into the parent's space and then
 * use the local ones. A parent's child list, or the scene's root list, owns the game objects, so
 * reparenting, reordering and moving between scenes all pass a unique_ptr from one place to
 * another.
 */
#include "engine/core/Transform.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneData.h"

#include <algorithm>

namespace engine {

// Objects in one tree share a scene handle, so the whole subtree has to change together; OwnerList
// uses a root's handle to find the list that owns it.
void Transform::SetSceneOfTree(GameObject& go, int sceneHandle) {
    go._sceneHandle = sceneHandle;
    for (auto& child : go.transform()._children)
        SetSceneOfTree(*child, sceneHandle);
}

Transform::~Transform() {
    // Children go in reverse order so that later siblings (often dependants) die first, each
    // object's components before its own children. The tree is taken apart into a list first, so
    // that a hierarchy deeper than the stack goes without recursion.
    struct Doomed {
        std::unique_ptr<GameObject> go;
        bool opened; // its components are gone and its children are on the list above it
    };
    std::vector<Doomed> list;
    for (auto& child : _children)
        list.push_back({std::move(child), false});
    _children.clear();
    while (!list.empty()) {
        Doomed& top = list.back();
        if (top.opened) {
            list.pop_back(); // no children left: deleting it does not recurse
            continue;
        }
        top.opened = true;
        GameObject& go = *top.go;
        // One component is left, because the transform is still needed to reach the children. With
        // children A and B, and B1 under B, the order is B's other components, B1, B, then A.
        while (go._components.size() > 1)
            go._components.pop_back();
        auto& children = go.transform()._children;
        std::vector<std::unique_ptr<GameObject>> taken = std::move(children);
        children.clear();
        for (auto& child : taken)
            list.push_back({std::move(child), false});
    }
}

namespace {
// Shared by all transforms and only ever counted up, so a later change has a larger stamp wherever
// in the tree it happens.
uint64_t g_stampClock = 0;
} // namespace

// Hierarchies can be deeper than the stack: both walks below use a list, not recursion.
void Transform::MarkDirty() {
    // Only the transform that was changed gets a new stamp of its own; UpdateWorld passes it down.
    // If a parent is stamped 7 and its child 3, the child's change stamp becomes 7.
    _ownStamp = ++g_stampClock;
    _dirty = true;
    thread_local std::vector<Transform*> open;
    open.push_back(this);
    while (!open.empty()) {
        Transform* t = open.back();
        open.pop_back();
        for (auto& child : t->_children) {
            Transform& c = child->transform();
            if (c._dirty) continue; // and so is everything below it
            c._dirty = true;
            open.push_back(&c);
        }
    }
}

// Collects transforms upwards until it meets a clean one, then computes them in reverse, since
// each needs its parent's finished matrix. With a clean root above dirty A and its child B, the
// list is B, A and A is computed first. This relies on MarkDirty leaving no clean transform below
// a dirty one.
void Transform::UpdateWorld() const {
    if (!_dirty) return;
    // The dirty ancestors are an unbroken line up from here: work them out from the top down.
    thread_local std::vector<const Transform*> line;
    for (const Transform* t = this; t && t->_dirty; t = t->_parent)
        line.push_back(t);
    for (size_t i = line.size(); i-- > 0;) {
        const Transform& t = *line[i];
        Matrix4x4 local = Matrix4x4::TRS(t._localPosition, t._localRotation, t._localScale);
        if (const Transform* p = t._parent) {
            t._world = p->_world * local;
            // Normalizing at each level keeps rounding errors from building up in deep
            // hierarchies.
            t._worldRotation = (p->_worldRotation * t._localRotation).Normalized();
            t._changeStamp = std::max(t._ownStamp, p->_changeStamp);
        } else {
            t._world = local;
            t._worldRotation = t._localRotation;
            t._changeStamp = t._ownStamp;
        }
        t._dirty = false;
    }
    line.clear();
}

uint64_t Transform::ChangeStamp() const {
    UpdateWorld();
    return _changeStamp;
}

// The current change stamp is recorded along with the flag. A later change to this transform or an
// ancestor produces a larger stamp, which tells it apart from changes made before this call.
void Transform::SetHasChanged(bool changed) {
    _hasChanged = changed;
    _unchangedAt = ChangeStamp();
}

void Transform::SetLocalPosition(const Vector3& p) {
    _localPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& r) {
    _localRotation = r.Normalized();
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
    _localScale = s;
    MarkDirty();
}

// Both values are stored before a single MarkDirty, which saves a second walk and stamp.
void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& r) {
    _localPosition = p;
    _localRotation = r.Normalized();
    MarkDirty();
}

const Matrix4x4& Transform::LocalToWorldMatrix() const {
    UpdateWorld();
    return _world;
}

Vector3 Transform::Position() const {
    return LocalToWorldMatrix().GetPosition();
}

// The parent's inverse matrix undoes its scale as well as its position: under an unrotated parent
// at x = 10 with scale 2, world x = 14 is stored as local x = 2.
void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}

Quaternion Transform::Rotation() const {
    UpdateWorld();
    return _worldRotation;
}

// World rotation is the parent's rotation times the local one, so the parent's inverse goes on the
// left.
void Transform::SetRotation(const Quaternion& r) {
    SetLocalRotation(_parent ? _parent->Rotation().Inverse() * r : r);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
    if (_parent)
        SetLocalPositionAndRotation(_parent->InverseTransformPoint(p), _parent->Rotation().Inverse() * r);
    else
        SetLocalPositionAndRotation(p, r);
}

// Multiplies the local scales component by component up to the root: 2 under 3 gives 6. Rotations
// are ignored, so with rotated, unevenly scaled ancestors the result is only an approximation.
Vector3 Transform::LossyScale() const {
    Vector3 s = _localScale;
    for (Transform* p = _parent; p; p = p->_parent)
        s = Vector3::Scale(s, p->_localScale);
    return s;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return LocalToWorldMatrix().Inverse().MultiplyPoint3x4(p);
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return LocalToWorldMatrix().Inverse().MultiplyVector(v);
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
    Vector3 forward = worldTarget - Position();
    // A target closer than about 1e-6 units gives no usable direction, so the rotation is left as
    // it is.
    if (forward.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(forward, worldUp));
}

void Transform::Translate(const Vector3& offset, Space relativeTo) {
    SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(offset) : offset));
}

// The side of the multiplication chooses the axes: the delta on the right turns about the object's
// own axes, on the left about the world's.
void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
    Quaternion delta = Quaternion::Euler(eulerDegrees);
    if (relativeTo == Space::Self)
        SetLocalRotation(_localRotation * delta);
    else
        SetRotation(delta * Rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space relativeTo) {
    if (relativeTo == Space::Self)
        SetLocalRotation(_localRotation * Quaternion::AngleAxis(degrees, axis));
    else
        SetRotation(Quaternion::AngleAxis(degrees, axis) * Rotation());
}

// The offset from the point is turned and added back, and the object turns by the same amount. At
// (1, 0, 0), 180 degrees about the y axis through the origin leads to (-1, 0, 0).
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    SetPositionAndRotation(point + q * (Position() - point), q * Rotation());
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent)
        t = t->_parent;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

// An index out of range throws std::out_of_range.
Transform& Transform::GetChild(size_t index) const {
    return _children.at(index)->transform();
}

// Returns the list that owns this game object. For a root, its scene handle must name a record the
// engine still holds.
std::vector<std::unique_ptr<GameObject>>& Transform::OwnerList() const {
    if (_parent) return _parent->_children;
    SceneData* s = Engine::Current().FindScene(_gameObject->_sceneHandle);
    return s->roots;
}

size_t Transform::SiblingCount() const {
    return OwnerList().size();
}

int Transform::GetSiblingIndex() const {
    auto& list = OwnerList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == _gameObject) return static_cast<int>(i);
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    auto& list = OwnerList();
    int from = GetSiblingIndex();
    if (from < 0) return;
    int last = static_cast<int>(list.size()) - 1;
    // The index is clamped and means the position after the move, because the object is taken out
    // before it is put back. Moving A to 2 in A, B, C, D leaves B, C, D and then gives B, C, A, D.
    int to = index < 0 ? 0 : (index > last ? last : index);
    if (from == to) return;
    auto owned = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(owned));
}

// Takes one name per step, as in "Arm/Hand", and looks only at direct children; the first of equal
// names wins. An empty path returns this transform, and a missing name gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto& child : t->_children)
            if (child->Name() == name) {
                next = &child->transform();
                break;
            }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // IsChildOf also returns true for the transform itself, so this one test stops both
    // self-parenting and cycles, which would make the walks up the parents endless.
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("Cannot make '" + _gameObject->Name() + "' a child of itself or of its own descendant '" +
                       parent->gameObject().Name() + "'.",
                   _gameObject);
        return;
    }
    // World values are read before detaching, while the old parent still determines them.
    Vector3 worldPosition = Position();
    Quaternion worldRotation = Rotation();
    Vector3 worldScale = LossyScale();

    std::unique_ptr<GameObject> owned = _gameObject->DetachFromOwner();
    if (!owned) return;
    if (parent) {
        _parent = parent;
        parent->_children.push_back(std::move(owned));
        if (parent->_gameObject->_sceneHandle != _gameObject->_sceneHandle)
            SetSceneOfTree(*_gameObject, parent->_gameObject->_sceneHandle);
    } else {
        SceneData* s = Engine::Current().FindScene(_gameObject->_sceneHandle);
        s->roots.push_back(std::move(owned));
    }
    if (worldPositionStays) {
        Vector3 parentScale = parent ? parent->LossyScale() : Vector3::One();
        // A parent scale of zero cannot be divided out, so the world scale is then stored
        // unchanged. Otherwise a world scale of 6 under a parent scale of 2 becomes 3.
        auto safeDiv = [](float a, float b) { return b == 0.0f ? a : a / b; };
        _localScale = Vector3(safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                              safeDiv(worldScale.z, parentScale.z));
        _localRotation = (parent ? parent->Rotation().Inverse() * worldRotation : worldRotation).Normalized();
        _localPosition = parent ? parent->InverseTransformPoint(worldPosition) : worldPosition;
    }
    // Needed in both cases: when the local values are kept, the new parent still changes the world
    // values.
    MarkDirty();
    _gameObject->RefreshActivation();
}

// Each SetParent call takes the last child off this list, which ends the loop. Children A, B, C
// join the scene's roots as C, B, A.
void Transform::DetachChildren() {
    while (!_children.empty())
        _children.back()->transform().SetParent(nullptr, true);
}

// Only a root can move, and its subtree goes with it. Nothing is marked dirty, because a root's
// world values do not depend on its scene.
void Transform::MoveToScene(int sceneHandle) {
    if (_parent) return;
    Engine& engine = Engine::Current();
    SceneData* target = engine.FindScene(sceneHandle);
    if (!target || _gameObject->_sceneHandle == sceneHandle) return;
    std::unique_ptr<GameObject> owned = _gameObject->DetachFromOwner();
    if (!owned) return;
    SetSceneOfTree(*_gameObject, sceneHandle);
    target->roots.push_back(std::move(owned));
    _gameObject->RefreshActivation();
}

} // namespace engine

// Only the local values are registered as fields; the world matrix and rotation are derived from
// them.
QUORVEL_TYPE_NAMED(engine::Transform, "Transform") {
    type.Base<engine::Component>()
        .Field<&engine::Transform::_localPosition>("_localPosition")
        .Field<&engine::Transform::_localRotation>("_localRotation")
        .Field<&engine::Transform::_localScale>("_localScale");
}
