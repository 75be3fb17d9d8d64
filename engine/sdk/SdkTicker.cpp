/*
 * Subscribes a tick to the engine's update once per flag; without an engine the flag stays false,
 * so a later call can still hook.
 */
#include "engine/sdk/SdkTicker.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine::sdk {

void HookFrames(bool& hooked, void (*tick)(float)) {
    if (hooked || !Engine::Exists()) return;
    hooked = true;
    Engine::Current().onSystemsUpdate.Add([tick] { tick(Time::UnscaledDeltaTime()); });
}

} // namespace engine::sdk
