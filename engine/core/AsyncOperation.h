// Progress of an asynchronous scene load or unload. A routine can `co_await` it; `completed`
// is raised once when it is done (after the engine's scene notification for it).
#pragma once

#include "engine/core/Event.h"

#include <memory>

namespace engine {

class AsyncOperation {
public:
    bool IsDone() const { return _done; }
    float Progress() const { return _done ? 1.0f : _progress; }
    Event<AsyncOperation&> completed;

    void SetProgress(float p) { _progress = p; }
    void Complete() {
        if (_done) return;
        _done = true;
        completed.Invoke(*this);
    }

private:
    bool _done = false;
    float _progress = 0.0f;
};

// Shared by the engine, which completes it, and the caller, which waits for it.
using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

} // namespace engine
