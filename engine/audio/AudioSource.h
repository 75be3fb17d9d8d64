// Plays a clip from a game object: volume, pitch, loop, and the mixer group it is heard
// through. Sources are 2D (heard the same wherever they are) unless made spatial, when they
// follow their transform and fade with distance from the listener.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

namespace engine {

class AudioDevice;

class AudioSource : public Behaviour {
    QUORVEL_REFLECTED
public:
    AudioSource() = default;
    ~AudioSource() override;

    AudioClip* Clip() const { return _clip.Get(); }
    // A new clip stops what is playing.
    void SetClip(AudioClip* clip);
    AudioMixerGroup* Output() const { return _output.Get(); }
    // Null sends the sound straight to the device.
    void SetOutput(AudioMixerGroup* group) { _output = group; }

    float Volume() const { return _volume; }
    // Clamped to [0, 1]; a value that is not a finite number is logged and changes nothing (so
    // for the pitch and the distances).
    void SetVolume(float volume);
    float Pitch() const { return _pitch; }
    void SetPitch(float pitch); // playback speed: 2 plays twice as fast, an octave up
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }
    bool Spatial() const { return _spatial; }
    void SetSpatial(bool spatial) { _spatial = spatial; }
    // Spatial sources are at full volume up to MinDistance and fade beyond it, down to MaxDistance.
    float MinDistance() const { return _minDistance; }
    float MaxDistance() const { return _maxDistance; }
    void SetDistances(float minDistance, float maxDistance);

    // Starts the clip from its beginning (a paused sound restarts too). When every voice is in
    // use, the oldest finished sound's voice is taken, else the quietest one's.
    void Play();
    // Stopping (and disabling) gives the source's voice back.
    void Stop();
    void Pause();
    void UnPause();
    // True while the clip is heard: false once it ends, is stopped or paused, or without a device.
    bool IsPlaying() const;
    bool IsPaused() const;
    // Seconds into the clip.
    float Time() const;

    // Gain sent to the device: volume times the group gains up the mixer tree.
    float EffectiveGain() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioDevice;

    Ref<AudioClip> _clip;
    Ref<AudioMixerGroup> _output;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
    bool _playOnAwake = false;
    bool _spatial = false;
    float _minDistance = 1.0f;
    float _maxDistance = 500.0f;

    int _voice = -1; // the device's voice slot, -1 until the first play
};

} // namespace engine
