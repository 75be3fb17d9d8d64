// The sound, vibration and camera jolt a hit or a death asks for. A sound is an audio event raised
// when the designer switched it on; an empty one is skipped.
#pragma once

#include "audio/AudioEvent.h"
#include "engine/core/Object.h"
#include "engine/platform/Haptics.h"
#include "foundation/extensions/Optional.h"

#include <string>

namespace Game::Characters {

using AudioEventRef = quorvel::Extensions::Optional<engine::Ref<quorvel::Runtime::Audio::AudioEvent>>;
// How far a blow jolts the camera, in metres, when switched on.
using CameraShake = quorvel::Extensions::Optional<float>;

void PlayAudio(const AudioEventRef& audio);
// Through the device's vibrator, which the player's switch may have turned off.
void PlayHaptic(engine::HapticPattern pattern);
// Shakes the current camera rig for its own shake time; nothing without a rig.
void ShakeCamera(const CameraShake& shake);

} // namespace Game::Characters
