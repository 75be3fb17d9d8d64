// The SDK stand-ins work between frames on unscaled time, as the real ones do on their own
// threads: an ad plays on while the game is paused or in slow motion.
#pragma once

namespace engine::sdk {

// Runs `tick(unscaledDelta)` after every frame of the current engine, from this call on; `hooked`
// lives in the caller's per-run state, so a new engine run hooks again.
void HookFrames(bool& hooked, void (*tick)(float unscaledDelta));

} // namespace engine::sdk
