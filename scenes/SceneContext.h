// A context that is on while "its" scene is the active one (the level, the rooms screen), so
// components in any scene can react when their part of the game comes to the front.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "foundation/assets/Identifier.h"

namespace quorvel::Runtime::SceneManagement {

class SceneContext : public Identifier {
public:
    using ContextChange = engine::Event<bool>;

    bool Active() const { return _active; }
    bool IsMainContext() const { return _isMainContext; }

    void Activate();
    void Deactivate();
    // Switches from one context to another: the old one goes off before the new one comes on;
    // the same context (or none twice) changes nothing.
    static void Change(SceneContext* oldContext, SceneContext* newContext);

    // Receives true when the context comes on, false when it goes off.
    ContextChange onContextChange;

    void OnEnable() override { _active = false; }

private:
    QUORVEL_REFLECTED
    bool _isMainContext = false;
    bool _active = false; // run-time state, never read from content
};

} // namespace quorvel::Runtime::SceneManagement
