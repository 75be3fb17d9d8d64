// State that code keeps in statics but that belongs to one engine run: a test (or a tool) that
// makes a new engine starts from a fresh value instead of the last engine's scenes and handles.
// The one way to keep per-run state; the value is made anew (it need not be assignable).
#pragma once

#include "engine/core/Engine.h"

#include <cstdint>
#include <optional>

namespace engine {

template <typename T> class EngineLocal {
public:
    T& Get() {
        uint64_t id = Engine::Exists() ? Engine::Current().Id() : 0;
        if (id != _engineId) {
            _value.emplace();
            _engineId = id;
        }
        return *_value;
    }
    T* operator->() { return &Get(); }

private:
    std::optional<T> _value{std::in_place};
    uint64_t _engineId = 0;
};

} // namespace engine
