/*
 * Passes each delayed callback on to the RoutineExt function of the same name, with the component
 * from Engine() as the routine's host, and hands back the handle that RoutineExt returns.
 */
#include "foundation/timers/DelayedCall.h"

#include "engine/core/GameObject.h"
#include "foundation/extensions/RoutineExt.h"

namespace quorvel::Runtime {
namespace {
class DelayedCallsHost final : public engine::Behaviour {};
engine::Ref<DelayedCallsHost> g_host;
} // namespace

using quorvel::Extensions::RoutineExt;

engine::Behaviour& DelayedCall::Engine() {
    // Tested on every call, so the host is built when first needed. It is kept across scene loads
    // because a pending wait may span one.
    if (!g_host) {
        auto& go = engine::GameObject::Create("delayed_calls");
        engine::Object::DontDestroyOnLoad(&go);
        g_host = &go.AddComponent<DelayedCallsHost>();
    }
    return *g_host;
}

engine::RoutineHandle DelayedCall::WaitForFrame(Action action) {
    return RoutineExt::WaitForFrame(Engine(), std::move(action));
}

engine::RoutineHandle DelayedCall::WaitForFrames(int frames, Action action) {
    return RoutineExt::WaitForFrames(Engine(), frames, std::move(action));
}

engine::RoutineHandle DelayedCall::WaitEndOfFrame(Action action) {
    return RoutineExt::WaitEndOfFrame(Engine(), std::move(action));
}

engine::RoutineHandle DelayedCall::WaitForSeconds(float seconds, Action action) {
    return RoutineExt::WaitForSeconds(Engine(), seconds, std::move(action));
}

} // namespace quorvel::Runtime
