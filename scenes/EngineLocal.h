// State that code keeps in statics but that belongs to one engine run: a test (or a tool) that
// makes a new engine starts from a fresh value instead of the last engine's scenes and handles.
#pragma once

#include "engine/core/Engine.h"

#include <cstdint>

namespace quorvel::Runtime::SceneManagement {

template <typename T> class EngineLocal {
public:
    T& Get() {
        uint64_t id = engine::Engine::Exists() ? engine::Engine::Current().Id() : 0;
        if (id != _engineId) {
            _value = T{};
            _engineId = id;
        }
        return _value;
    }
    T* operator->() { return &Get(); }

private:
    T _value{};
    uint64_t _engineId = 0;
};

} // namespace quorvel::Runtime::SceneManagement
