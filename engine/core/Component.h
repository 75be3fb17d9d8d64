// A part of a game object. The engine calls its lifecycle hooks at fixed points; Behaviour adds
// the enabled switch, the per-frame hooks and routines.
#pragma once

#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class TypeInfo;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;
    const std::string& Tag() const;
    bool CompareTag(std::string_view tag) const;

    template <typename T> T* GetComponent() const;

    // Display name of the concrete type, used in log lines.
    std::string TypeName() const;

    bool IsAwake() const { return _awake; }
    // Enabled and on an object active in the hierarchy; what the engine calls "active and enabled".
    bool IsActiveAndEnabled() const { return _live; }

    // After content or a copy has written the serialized fields (the object is not awake yet).
    virtual void OnAfterDeserialize() {}

protected:
    Component() = default;

    // Lifecycle, in order: Awake once when first active; OnEnable/OnDisable each time it goes
    // live or stops; OnDestroy once, only if it had woken.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Behaviour answers its enabled switch; plain components are always enabled.
    virtual bool EnabledSelf() const { return true; }

    void DestroyNow() override;

private:
    friend class GameObject;
    friend class Transform;
    friend class Engine;
    friend class Behaviour;
    GameObject* _gameObject = nullptr;
    bool _awake = false;
    bool _live = false;
    bool _destroyed = false;
};

} // namespace engine
