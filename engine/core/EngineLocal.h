// State that code keeps in statics but that belongs to one engine run: a test (or a tool) that
// makes a new engine starts from a fresh value instead of the last engine's scenes and handles,
// and the value goes with the engine that made it (after its scenes were torn down). The one way
// to keep per-run state; the value is made anew (it need not be assignable).
#pragma once

#include "engine/core/Engine.h"

#include <cstdint>
#include <memory>

namespace engine {

template <typename T> class EngineLocal {
public:
    T& Get() {
        const uint64_t id = Engine::Exists() ? Engine::Current().Id() : 0;
        if (id != _engineId || !_value) {
            _value = std::make_unique<T>();
            _engineId = id;
            if (id != 0)
                Engine::Current().onDestroyed.Add([this, id] {
                    if (_engineId != id) return;
                    _value.reset();
                    _engineId = 0;
                });
        }
        return *_value;
    }
    T* operator->() { return &Get(); }
    // The current run's value if it was made, else null; makes nothing.
    T* Peek() {
        const uint64_t id = Engine::Exists() ? Engine::Current().Id() : 0;
        return _value && id == _engineId ? _value.get() : nullptr;
    }

private:
    std::unique_ptr<T> _value; // made once per run
    uint64_t _engineId = 0;
};

} // namespace engine
