/*
 * Creates, clones, activates, searches and destroys game objects. Activation changes go through
 * RefreshActivation, which settles one object, hands its components to RefreshComponent for Awake,
 * OnEnable and OnDisable, then goes down to the children. Cloning builds the whole tree with
 * lifecycle suspended, fills in the fields, and wakes the copy last. Destruction ends the
 * lifecycle of the subtree first, then takes the object from its owner and deletes it. Callbacks
 * can change the tree at nearly every step, so loops go by index and a Ref to the object tells
 * whether it is still there.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneData.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

#include <stdexcept>
#include <unordered_map>

namespace engine {
namespace {

using CloneMap = std::unordered_map<const Object*, Object*>;

// Works in place on a value already copied into the clone. References whose target is in the map
// switch to the copy; those pointing outside the cloned tree keep their target. Lists and records
// are walked recursively, so a reference inside a list of records is reached too.
void RemapValue(const FieldType& type, void* value, const CloneMap& map) {
    switch (type.kind) {
    case FieldKind::Reference:
        if (Object* target = type.getRef(value)) {
            auto it = map.find(target);
            if (it != map.end()) type.setRef(value, it->second);
        }
        break;
    case FieldKind::List:
        for (size_t i = 0, n = type.size(value); i < n; ++i)
            RemapValue(*type.element, type.at(value, i), map);
        break;
    case FieldKind::Record:
        type.record()->ForEachField(
            [&](const TypeInfo&, const FieldInfo& f) { RemapValue(*f.type, f.address(value), map); });
        break;
    case FieldKind::Custom:
        // A custom type without a remap hook keeps its value as copied. With one, it gets a lookup
        // that returns the same object when that object was not cloned.
        if (type.remap)
            type.remap(value, [&](Object* o) {
                auto it = map.find(o);
                return it == map.end() ? o : it->second;
            });
        break;
    default:
        break;
    }
}

// Copies every serialized field of `src` into `dst` (same type), remapping references into the copy.
void CopyFields(const Component& src, Component& dst, const CloneMap& map) {
    const TypeInfo* type = TypeRegistry::Of(src);
    if (!type) return;
    type->ForEachField([&](const TypeInfo& declaring, const FieldInfo& f) {
        void* from = f.address(declaring.Self(const_cast<Component&>(src)));
        void* to = f.address(declaring.Self(static_cast<Object&>(dst)));
        f.type->copy(to, from);
        // Must follow the copy, which has just brought the source's own references into `to`; the
        // source itself stays untouched.
        RemapValue(*f.type, to, map);
    });
}

} // namespace

GameObject::GameObject(std::string name) : Object(std::move(name)) {}

// Runs no lifecycle callback itself; EndLifecycle is what calls OnDisable and OnDestroy.
GameObject::~GameObject() {
    // Ended in a batch of end-of-frame destructions, and now taken down with an ancestor.
    if (_endedIndex >= 0 && Engine::Exists()) Engine::Current().ForgetEnded(*this);
    // Components go last-added first; the Transform (and with it the children) last of all.
    while (_components.size() > 1)
        _components.pop_back();
    _components.clear();
}

GameObject& GameObject::Create(std::string name, Scene scene) {
    Engine& engine = Engine::Current();
    SceneData* data = engine.FindScene(scene.Handle());
    // An unknown scene falls back to the active one, and if that is not found either, a new scene
    // is made, so the object has a scene to own it.
    if (!data) {
        Scene active = SceneManager::GetActiveScene();
        data = engine.FindScene(active.Handle());
        if (!data) data = engine.FindScene(SceneManager::CreateScene("Untitled").Handle());
    }
    // The constructor is private, so std::make_unique could not call it.
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject& go = *owned;
    go._sceneHandle = data->handle;
    auto transform = std::make_unique<Transform>();
    // Set by hand because this component is put in place without Attach.
    transform->_gameObject = &go;
    go._transform = transform.get();
    // The Transform goes in at index 0. The destructor and the component loop in Instantiate,
    // which starts at 1, depend on that.
    go._components.push_back(std::move(transform));
    // Ownership moves to the scene before activation can run callbacks; `go` stays valid because
    // only the pointer moves, not the object.
    data->roots.push_back(std::move(owned));
    go.RefreshActivation();
    return go;
}

namespace {
std::vector<const void*> g_waking; // sources whose copies are waking, innermost last
} // namespace

// Looks through every wake in progress, not just the innermost, so a cycle such as A waking B
// waking A is caught as well.
void GameObject::RefuseSpawnWhileWaking(const void* source, const std::string& name) {
    for (const void* s : g_waking)
        if (s == source)
            throw std::runtime_error("'" + name +
                                     "' spawns a copy of itself while a copy of it wakes; nothing was made");
}

void GameObject::WakeCopy(GameObject& copy, const void* source) {
    // The copy itself counts too: a copy that names its own root spawns from itself.
    g_waking.push_back(source);
    // While copy B of A wakes, the list ends in A, B, so a request to copy either one is refused.
    g_waking.push_back(&copy);
    struct Pop {
        // Wakes nest strictly, so the last two entries are the ones pushed here. A destructor
        // removes them even when an exception leaves the function.
        ~Pop() { g_waking.resize(g_waking.size() - 2); }
    } pop;
    copy.RefreshActivation();
}

// Works in two passes: cloneTree makes all objects and components and records old-to-new pairs,
// then the fields are copied and remapped. Callbacks wait until both are done, so Awake sees a
// complete copy.
GameObject& GameObject::Instantiate(const GameObject& original, Transform* parent) {
    // Checked before anything is made, so a refused request leaves nothing behind.
    RefuseSpawnWhileWaking(&original, original.Name());
    Engine& engine = Engine::Current();
    CloneMap map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    engine.SuspendLifecycle();
    GameObject* root = nullptr;
    try {
        std::function<GameObject&(const GameObject&, Transform*)> cloneTree =
            [&](const GameObject& from, Transform* under) -> GameObject& {
            // Children are created in their new parent's scene and then moved under it; a root
            // without a parent goes where Create puts it by default.
            GameObject& to = Create(from.Name(), under ? under->gameObject().scene() : Scene());
            if (under) to.transform().SetParent(under, false);
            to._tag = from._tag;
            to._layer = from._layer;
            to._activeSelf = from._activeSelf;
            map[&from] = &to;
            map[&from.transform()] = &to.transform();
            pairs.emplace_back(&from.transform(), &to.transform());
            // Starts at 1 because Create has already made the Transform, which is mapped and
            // paired above.
            for (size_t i = 1; i < from._components.size(); ++i) {
                const Component& c = *from._components[i];
                if (c._destroyed) continue;
                const TypeInfo* type = TypeRegistry::Of(c);
                std::unique_ptr<Object> made = type ? type->CreateObject() : nullptr;
                auto* copy = dynamic_cast<Component*>(made.get());
                if (!copy) {
                    Log::Error("Cannot copy component " + c.TypeName() + " of '" + from.Name() +
                                   "': its type is not registered for content.",
                               &from);
                    continue;
                }
                // Ownership passes from the Object pointer to a Component pointer; without the
                // release both would delete the same component.
                made.release();
                Component& attached = to.Attach(std::unique_ptr<Component>(copy));
                map[&c] = &attached;
                pairs.emplace_back(&c, &attached);
            }
            for (size_t i = 0; i < from.transform().ChildCount(); ++i)
                cloneTree(from.transform().GetChild(i).gameObject(), &to.transform());
            return to;
        };
        root = &cloneTree(original, parent);
        // Needs the finished map: a script on the root may refer to a component on a grandchild,
        // which has no entry until cloneTree has returned.
        for (auto& [from, to] : pairs) {
            CopyFields(*from, *to, map);
            to->OnAfterDeserialize();
        }
    } catch (...) {
        // Suspension has to end on this path too, or activation would go on returning early after
        // the failure.
        engine.ResumeLifecycle();
        throw;
    }
    engine.ResumeLifecycle();
    // Only the root is renamed, "Enemy" to "Enemy(Clone)", and before waking, so Awake reads the
    // new name.
    root->SetName(original.Name() + "(Clone)");
    // Comes after ResumeLifecycle, since RefreshActivation does nothing while lifecycle is
    // suspended.
    WakeCopy(*root, &original);
    return *root;
}

Scene GameObject::scene() const {
    return Scene(_sceneHandle);
}

GameObject* GameObject::Parent() const {
    Transform* p = _transform->Parent();
    return p ? &p->gameObject() : nullptr;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    // Under an inactive parent only this flag changes; the object becomes active in the hierarchy
    // once the parent does.
    _activeSelf = active;
    RefreshActivation();
}

void GameObject::SetLayer(int layer) {
    // A layer outside the range is reported and the old one kept.
    if (layer < 0 || layer > 31) {
        Log::Error("A game object can only be in one layer. The layer needs to be in the range [0...31]",
                   this);
        return;
    }
    _layer = layer;
}

// Sets the owner and stores the component before refreshing it, because Awake and OnEnable may run
// inside this call and use both.
Component& GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c._gameObject = this;
    // A component without a name of its own takes the game object's current name.
    if (c.Name().empty()) c.SetName(Name());
    _components.push_back(std::move(component));
    RefreshComponent(c);
    return c;
}

void GameObject::RefreshActivation() {
    if (!Engine::Exists()) return;
    Engine& engine = Engine::Current();
    if (engine.LifecycleSuspended()) return;
    bool parentActive;
    // Reads only the parent's stored result, not the whole chain above, so a parent has to be
    // refreshed before its children.
    if (GameObject* p = Parent()) {
        parentActive = p->_activeInHierarchy;
    } else {
        SceneData* s = engine.FindScene(_sceneHandle);
        parentActive = s && s->loaded;
    }
    // With the own switch on but the parent inactive this gives false; a root takes its scene's
    // loaded state in place of a parent.
    bool now = _activeSelf && parentActive && !_destroyed;
    bool was = _activeInHierarchy;
    _activeInHierarchy = now;
    // A callback may destroy this object. The loops below test `self` before they touch a member,
    // which would otherwise be freed memory.
    Ref<GameObject> self(this);
    // Going inactive stops the routines of every behaviour here, before any OnDisable runs.
    // RefreshComponent does not stop them when only a component is switched off.
    if (was && !now)
        for (auto& c : _components)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) engine.Routines().StopAll(*b);
    // Callbacks may add or remove components and children: read the lists afresh at each step.
    for (size_t i = 0; self && i < _components.size(); ++i)
        RefreshComponent(*_components[i]);
    for (size_t i = 0; self && i < _transform->_children.size(); ++i)
        _transform->_children[i]->RefreshActivation();
}

// Brings one component in line with its object. Awake runs once, at the first activation, even if
// the component is disabled; OnEnable and OnDisable then alternate, with `_live` recording which
// came last.
void GameObject::RefreshComponent(Component& c) {
    if (!Engine::Exists() || c._destroyed) return;
    Engine& engine = Engine::Current();
    if (engine.LifecycleSuspended()) return;
    Ref<Component> alive(&c);
    if (_activeInHierarchy && !c._awake) {
        // Set before the call, so a refresh started from within Awake does not run it again.
        c._awake = true;
        engine.Call(c, "Awake", [&] { c.Awake(); });
        if (!alive) return;
    }
    // Worked out after Awake, which may have disabled the component or deactivated the object.
    bool shouldLive = _activeInHierarchy && c.EnabledSelf() && !c._destroyed;
    auto* b = dynamic_cast<Behaviour*>(&c);
    if (shouldLive && !c._live) {
        c._live = true;
        engine.Call(c, "OnEnable", [&] { c.OnEnable(); });
        // OnEnable may destroy the component or switch it off through a nested refresh; in either
        // case it must not be registered as live.
        if (alive && b && c._live) engine.BehaviourLive(*b);
    } else if (!shouldLive && c._live) {
        c._live = false;
        if (b) engine.BehaviourDead(*b);
        engine.Call(c, "OnDisable", [&] { c.OnDisable(); });
    }
}

// The whole subtree, parents before children, in sibling order. A list, not recursion: a
// hierarchy may be deeper than the stack.
void GameObject::EndLifecycle() {
    EndOwnLifecycle();
    struct Place {
        GameObject* go;
        size_t next; // the child to visit next (the list is read afresh: callbacks may change it)
    };
    std::vector<Place> open;
    // Only objects with children get an entry. For a root with children A and B, where A has a
    // child C, the order is root, A, C, B.
    if (!_transform->_children.empty()) open.push_back({this, 0});
    while (!open.empty()) {
        Place& place = open.back();
        auto& children = place.go->_transform->_children;
        if (place.next >= children.size()) {
            open.pop_back();
            continue;
        }
        // The index moves on before the child's callbacks run and before push_back, which may
        // reallocate `open` and leave `place` dangling.
        GameObject* child = children[place.next++].get();
        child->EndOwnLifecycle();
        if (!child->_transform->_children.empty()) open.push_back({child, 0});
    }
}

// Two passes: every live component gets OnDisable before the first OnDestroy is called, so no
// component is torn down while a sibling is still enabled. The components stay in the list until
// the object is deleted.
void GameObject::EndOwnLifecycle() {
    Engine* engine = Engine::Exists() ? &Engine::Current() : nullptr;
    // Set before any callback, so a nested DestroyNow returns at once and a nested refresh cannot
    // make the object active again.
    _destroyed = true;
    MarkDestroying();
    _activeInHierarchy = false;
    for (size_t i = 0; i < _components.size(); ++i) {
        Component& c = *_components[i];
        if (!c._live) continue;
        c._live = false;
        if (auto* b = dynamic_cast<Behaviour*>(&c); b && engine) {
            engine->BehaviourDead(*b);
            engine->Routines().StopAll(*b);
        }
        if (engine) engine->Call(c, "OnDisable", [&] { c.OnDisable(); });
    }
    for (size_t i = 0; i < _components.size(); ++i) {
        Component& c = *_components[i];
        if (c._destroyed) continue;
        c._destroyed = true;
        // A component that never woke gets no OnDestroy.
        if (c._awake && engine) engine->Call(c, "OnDestroy", [&] { c.OnDestroy(); });
    }
}

// Ends a single component while its object lives on, then removes it from the list, which deletes
// it; `c` must not be used after the erase.
void GameObject::DestroyComponent(Component& c) {
    if (c._destroyed) return;
    Engine* engine = Engine::Exists() ? &Engine::Current() : nullptr;
    auto* b = dynamic_cast<Behaviour*>(&c);
    if (c._live) {
        c._live = false;
        if (b && engine) engine->BehaviourDead(*b);
        if (engine) engine->Call(c, "OnDisable", [&] { c.OnDisable(); });
    }
    // Comes after OnDisable, so routines started in that callback are stopped as well.
    if (b && engine) engine->Routines().StopAll(*b);
    c._destroyed = true;
    if (c._awake && engine) engine->Call(c, "OnDestroy", [&] { c.OnDestroy(); });
    // The position is looked up only now, because the callbacks above may have shifted the list.
    for (size_t i = 0; i < _components.size(); ++i)
        if (_components[i].get() == &c) {
            _components.erase(_components.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
}

// Hands ownership to the caller, from the parent's child list or, for a root, from the scene's
// root list. The result is null when no owner holds the object.
std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
    // From the back: scenes and parents tear down last child first, so each detach is O(1) there.
    auto take = [this](std::vector<std::unique_ptr<GameObject>>& list) -> std::unique_ptr<GameObject> {
        for (size_t i = list.size(); i-- > 0;)
            if (list[i].get() == this) {
                // Moved out first, so the erase removes an empty pointer and does not delete the
                // object.
                auto owned = std::move(list[i]);
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return owned;
            }
        return nullptr;
    };
    if (Transform* p = _transform->Parent()) {
        auto owned = take(p->_children);
        _transform->_parent = nullptr;
        return owned;
    }
    if (!Engine::Exists()) return nullptr;
    SceneData* s = Engine::Current().FindScene(_sceneHandle);
    return s ? take(s->roots) : nullptr;
}

void GameObject::DestroyNow() {
    if (_destroyed) return;
    Ref<GameObject> self(this);
    EndLifecycle();
    // A callback may already have deleted this object, and then no member may be touched.
    if (!self) return;
    std::unique_ptr<GameObject> owned = DetachFromOwner();
    // Deletes this object, so nothing after it may use a member.
    owned.reset();
}

// Inside Walk, true means carry on, also for a skipped subtree, while false unwinds every level
// and ends the walk. Destroyed objects are passed over with everything below them.
void GameObject::VisitTree(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const {
    struct Walker {
        bool includeInactive;
        const std::function<bool(const GameObject&)>& visit;
        bool Walk(const GameObject& go) {
            if (go._destroyed) return true;
            if (!includeInactive && !go._activeInHierarchy) return true;
            if (!visit(go)) return false;
            const auto& children = go._transform->_children;
            for (size_t i = 0; i < children.size(); ++i)
                if (!Walk(*children[i])) return false;
            return true;
        }
    };
    Walker{includeInactive, visit}.Walk(*this);
}

void GameObject::ForEachLoadedRoot(const std::function<void(GameObject&)>& fn) {
    if (!Engine::Exists()) return;
    Engine& engine = Engine::Current();
    // Roots are collected before the first call because `fn` may create or destroy some. The Refs
    // drop those destroyed meanwhile, and roots added during the pass are not visited.
    std::vector<GameObject*> roots;
    for (auto& scene : engine.Scenes())
        if (scene->loaded)
            for (auto& r : scene->roots)
                roots.push_back(r.get());
    for (auto& r : engine.PersistentScene().roots)
        roots.push_back(r.get());
    std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
    for (auto& r : refs)
        if (r) fn(*r);
}

// A plain name such as "Gun" matches at any depth, "/Gun" matches roots only, and "Tank/Gun"
// starts at a root named Tank. Only objects active in the hierarchy are returned.
GameObject* GameObject::Find(std::string_view path) {
    GameObject* found = nullptr;
    bool rooted = !path.empty() && path.front() == '/';
    if (rooted) path.remove_prefix(1);
    // For "/Tank/Turret/Gun" the leading slash is gone by now, so `slash` is 4, `first` is "Tank"
    // and the root's Transform searches for "Turret/Gun".
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    ForEachLoadedRoot([&](GameObject& root) {
        // ForEachLoadedRoot cannot be stopped early, so the remaining roots are passed over here.
        if (found) return;
        if (slash != std::string_view::npos || rooted) {
            if (root.Name() == first && root._activeInHierarchy) {
                if (slash == std::string_view::npos) {
                    found = &root;
                } else if (Transform* t = root.transform().Find(path.substr(slash + 1))) {
                    if (t->gameObject()._activeInHierarchy) found = &t->gameObject();
                }
            }
            return;
        }
        root.VisitTree(false, [&](const GameObject& go) {
            if (go.Name() == path) found = const_cast<GameObject*>(&go);
            return found == nullptr;
        });
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    // Collects every match first, so the cost is that of the full search even when the first root
    // matches.
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

// Matches the exact tag on objects active in the hierarchy; the order is that of the roots, then
// parents before children.
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    ForEachLoadedRoot([&](GameObject& root) {
        root.VisitTree(false, [&](const GameObject& go) {
            if (go._tag == tag) out.push_back(const_cast<GameObject*>(&go));
            return true;
        });
    });
    return out;
}

} // namespace engine
